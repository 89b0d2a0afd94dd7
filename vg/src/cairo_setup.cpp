#include "cairo_setup.h"

#include <cairo.h>

namespace vg::detail {

void PrepareCairo() {
#ifdef _WIN32
  static const bool ready = [] {
    cairo_surface_destroy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    return true;
  }();
  (void)ready;
#endif
}

#ifdef _WIN32
namespace {
// While the module loads: the loader runs this before any thread of ours exists.
const bool preparedAtLoad = (PrepareCairo(), true);
}  // namespace
#endif

}  // namespace vg::detail
