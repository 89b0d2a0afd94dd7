#pragma once
// The overlay's frame (card, tabs, separator, CLOSE) with the current page on it, and the settings page with its
// language field and list. Pure drawings from a filled OverlayViewState in design units; the frame also records where
// it drew the tabs (TabTable) for the hit test.
// [main-thread]: inside the overlay control's drawing.

#include "editor/overlay_hit_test.h"
#include "editor/primitives.h"
#include "korvelin/overlay_host.h"

namespace vg {
class Context;
}

namespace korvelin {

// Geometry the frame and settings drawings share with the hit test (x, y, w, h in design units).
inline constexpr Box kOverlayCard{44.0f, 78.0f, 754.0f, 305.0f};
inline constexpr Box kCloseButton{690.0f, 86.0f, 96.0f, 26.0f};
inline constexpr float kTabTop = 85.0f;      // the tabs take the mouse from here ...
inline constexpr float kTabBottom = 113.0f;  // ... to here, and 8 units left of their labels
inline constexpr float kTabLeftReach = 8.0f;
inline constexpr Box kLogoField{640.0f, 213.0f, 134.0f, 26.0f};
inline constexpr float kLogoClearLeft = 748.0f;  // with a logo set, the clear mark takes x beyond this
inline constexpr Box kLanguageField{212.0f, 309.0f, 180.0f, 26.0f};
inline constexpr Box kLanguageListPanel{212.0f, 139.0f, 180.0f, 164.0f};
inline constexpr float kLanguageRowTop = 143.0f;
inline constexpr float kLanguageRowHeight = 26.0f;
inline constexpr int kLanguageRows = 6;  // the system language, then the five languages of the text table

// Draws the whole overlay: frame, current page, then an open export menu or language list on top.
void DrawOverlayFrame(vg::Context& vg, const OverlayViewState& vs);
void DrawSettingsPage(vg::Context& vg, const OverlayViewState& vs);
void DrawLanguageField(vg::Context& vg, const OverlayViewState& vs);
void DrawLanguageList(vg::Context& vg, const OverlayViewState& vs);

// The tab labels' fitting: the size and letter spacing drawn and the labels' spaced widths at the last measurement.
struct TabLayout {
  float size = 15.5f;
  float spacing = 3.0f;
  float widths[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
// Starts at "Saira" 15.5 with spacing 3 and shrinks both (at most twice) so that the labels and three gaps of 28 fit
// the 600 units from x 66 to 666.
TabLayout FitTabs(vg::Context& vg, const char* const labels[4]);
// The tab table for a fitted layout: the first tab at x 66, each next one 28 units after the previous label; each
// takes the mouse over its label's width + 14.
OverlayTabTable MakeTabTable(const TabLayout& layout);

}  // namespace korvelin
