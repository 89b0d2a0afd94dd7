// The compact strip: the project clock, a status dot and the switch back to the full display.
#include "editor/display_drawing.h"
#include "editor/palette.h"
#include "korvelin/formatting.h"
#include "vg/context.h"
#include "vg/paint.h"

namespace korvelin {

void DrawCompactDisplay(vg::Context& vg, const DisplayModel& m) {
  vg.BeginPath();
  vg.Rect(0.0f, 0.0f, 330.0f, 96.0f);
  vg.FillColor(kColorPanelBackground);
  vg.Fill();

  vg.BeginPath();
  vg.RoundedRect(0.0f, 0.0f, 330.0f, 96.0f, 10.0f);
  vg.FillPaint(vg::LinearGradient(0.0f, 0.0f, 0.0f, 96.0f, vg::Rgb(45, 47, 51), vg::Rgb(35, 37, 40)));
  vg.Fill();

  DrawCard(vg, {8.0f, 8.0f, 314.0f, 80.0f});

  DrawClockFigure(vg, FormatDuration(ClockSeconds(m)), 66.0f, 1.5f, 159.0f, 50.0f, ClockColor(m));

  vg.BeginPath();
  vg.Circle(22.0f, 21.0f, 3.5f);
  vg.FillColor(CompactDotColor(m.status));
  vg.Fill();

  DrawViewSwitchIcon(vg, {294.0f, 14.0f, 22.0f, 22.0f}, false, m.viewSwitchHover);
}

}  // namespace korvelin
