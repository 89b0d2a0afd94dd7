#pragma once
// Turns a Paint into what Cairo draws with. Gradients become Cairo patterns placed by the device transform; a box
// gradient, which Cairo has no pattern for, is rendered into a device-pixel image of its feathered band.
// Cairo's own transform is the identity throughout: paths and patterns are already in device pixels.

#include <cstdint>
#include <vector>

#include "path_builder.h"
#include "vg/paint.h"
#include "vg/types.h"

typedef struct _cairo cairo_t;

namespace vg::detail {

// A device rectangle in whole pixels, [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};
PixelRect Intersect(const PixelRect& a, const PixelRect& b);

// Sets the Cairo source for a solid, linear or radial paint under the user-to-device transform `toDevice`, with
// every colour's alpha multiplied by `alpha`.
void SetSource(cairo_t* cr, const Paint& paint, const Transform& toDevice, float alpha);

// Fills `path` with a box-gradient paint. `limit` bounds the pixels that can change (target and scissor).
void FillBoxGradient(cairo_t* cr, const PathBuilder& path, const Paint& paint, const Transform& toDevice, float alpha,
                     const PixelRect& limit, std::vector<std::uint32_t>& scratch);

}  // namespace vg::detail
