#pragma once
// Which element of the overlay lies under a point, and the tab positions the frame drawing leaves for that test.
// [main-thread]: the tab table is one process-wide record that the frame drawing writes and the hit test reads, both
// on the user-interface thread (every editor of the process lives on that thread).

#include <array>

#include "korvelin/overlay_host.h"

namespace korvelin {

// Where the frame drew the four tabs (design units), in the order of OverlayPage.
struct OverlayTabTable {
  std::array<float, 4> x{66.0f, 180.0f, 298.0f, 376.0f};
  std::array<float, 4> w{100.0f, 104.0f, 64.0f, 74.0f};  // hit widths: the label's spaced width + 14
  float fontSize = 15.5f;
  float spacing = 3.0f;
};

// The process-wide table; before the first frame is drawn it holds the defaults above.
OverlayTabTable& TabTable();

// The element under a point, with its index (tab, row, menu item, language) and column (work-log cell).
struct OverlayHitResult {
  OverlayHit hit = OverlayHit::None;
  int index = -1;
  int column = -1;

  friend constexpr bool operator==(const OverlayHitResult&, const OverlayHitResult&) = default;
};

// The complete map of the overlay's hit areas for the record's page, menus and contents. x and y are design units.
OverlayHitResult HitTestOverlay(const OverlayViewState& vs, float x, float y);

}  // namespace korvelin
