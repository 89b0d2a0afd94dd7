#pragma once
// The drawing of the main display: the full panel (frame and content) and the compact strip, and the texts and
// values they show. Plain functions over a vg::Context in design units, reading nothing but the DisplayModel, so
// they take no lock. Every draw measures its texts afresh and caches nothing.
//
// [main-thread]: inside the editor's drawing (the pure text rules may be called anywhere).

#include <string>
#include <string_view>
#include <vector>

#include "editor/display_model.h"
#include "editor/primitives.h"
#include "vg/color.h"

namespace vg {
class Context;
}

namespace korvelin {

// --- the values both views compute first

struct BudgetState {
  double remaining = 0.0;        // budget - total
  bool over = false;             // a budget is set and the total has passed it
  bool countdownActive = false;  // countdown mode with a budget
};
BudgetState ComputeBudgetState(const DisplayModel& m);

// The seconds the big clock shows: the overtime when counting down past the budget, the time left rounded up to the
// next whole second while counting down, else the project total.
double ClockSeconds(const DisplayModel& m);
// Red past the budget while counting down, else amber; alpha 255 while running, 170 when not.
vg::Color ClockColor(const DisplayModel& m);

// --- texts (translated into the current language)

// "OVER BUDGET", "TIME LEFT" or "PROJECT TIME", and its colour.
struct ColoredText {
  std::string text;
  vg::Color color;
};
ColoredText ClockCaption(const DisplayModel& m);
// The line under the clock; empty when there is no budget.
std::string BudgetLineText(const DisplayModel& m);
vg::Color BudgetLineColor(const DisplayModel& m);

struct StatusLook {
  const char* text;  // translated
  vg::Color color;
  bool glow;
};
StatusLook StatusWordLook(int status);
// The small dot of the compact strip.
vg::Color CompactDotColor(int status);

// "MANUAL MODE" / "AUTO TRACKING" and its colour (accent while this instance's timer runs, else dim).
ColoredText ModeLabel(const DisplayModel& m);
// The bottom status line: the team-sync prefix and the counting mode, cut at 95 bytes.
std::string StatusLineText(const DisplayModel& m);
// fmt with its "%d" replaced by value ("%%" gives "%"), cut to at most maxBytes bytes. Both cuts keep whole UTF-8
// characters.
std::string FormatIntoBuffer(std::string_view fmt, int value, std::size_t maxBytes);

// --- the project name's layout

struct ProjectNameLayout {
  bool twoLines = false;
  float size = 0.0f;      // the size of the first (or only) line
  std::string firstLine;  // as drawn (one-line form: fitted and maybe shortened)
  std::string secondLine; // as drawn; empty when there is none
};
// The shown name (the project's name, or "Click to name" when it is empty) laid out in 172 units with face "Saira".
ProjectNameLayout LayoutProjectName(vg::Context& vg, const std::string& text);
// The left edge of the "RENAME" label (780 less its drawn width, at most 90).
float RenameLeft(vg::Context& vg);

// --- drawing

void DrawDisplayFrame(vg::Context& vg, const DisplayModel& m);
void DrawDisplayContent(vg::Context& vg, const DisplayModel& m);
// Digits in fixed cells (the widest digit), colons in 0.42 of a cell, `gap` between cells, centred on cx.
void DrawClockFigure(vg::Context& vg, std::string_view text, float size, float gap, float cx, float y,
                     vg::Color color);
// The width DrawClockFigure gives text at the given size (face "SairaMedium").
float ClockFigureWidth(vg::Context& vg, std::string_view text, float size, float gap);
void DrawEarnings(vg::Context& vg, const DisplayModel& m);
void DrawProjectNamePanel(vg::Context& vg, const DisplayModel& m);
// Seven bars, 79 / 64 x size wide, centred vertically on y; the two tallest in colour B.
void DrawLogoMark(vg::Context& vg, float x, float y, float size, vg::Color a, vg::Color b);
// Arrows towards the centre (inward: to the compact strip) or away from it (back to the full panel).
void DrawViewSwitchIcon(vg::Context& vg, const Box& b, bool inward, bool hovered);
void DrawEyeIcon(vg::Context& vg, const Box& b, bool open);
void DrawCompactDisplay(vg::Context& vg, const DisplayModel& m);

// --- what a refresh redraws

// A part of the display that changes on its own: the area its drawing covers (design units) and a key that differs
// whenever what it shows differs.
struct DisplayPart {
  fw::Rect area;
  std::string key;
};
// Whether two models lay the display out alike: then their DisplayParts lists match part for part, and every other
// pixel of the display is the same for both.
bool SameDisplayLayout(const DisplayModel& a, const DisplayModel& b);
// The display's changing parts for a model, measured with vg's fonts (outside a frame; the state is kept).
std::vector<DisplayPart> DisplayParts(vg::Context& vg, const DisplayModel& m);

}  // namespace korvelin
