/*
 * Provides one function-local static tab table that every caller of TabTable shares.
 */
#include "editor/overlay_hit_test.h"

namespace korvelin {

OverlayTabTable& TabTable() {
  static OverlayTabTable table;
  return table;
}

}  // namespace korvelin
