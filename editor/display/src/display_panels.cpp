// The right card of the full display: the earnings panel or the project panel, and the eye icon above them.
#include <algorithm>
#include <array>

#include "editor/display_drawing.h"
#include "editor/palette.h"
#include "korvelin/formatting.h"
#include "language/translate.h"
#include "vg/context.h"
#include "vg/types.h"

namespace korvelin {

namespace {

constexpr float kPanelLeft = 614.0f;
constexpr float kPanelRight = 780.0f;
// The name's width is the span of the panel's text column; the width allowed for the rename label
// is capped at 90.
constexpr float kNameWidth = 172.0f;
constexpr float kRenameMaxWidth = 90.0f;
const vg::Color kPanelRule = vg::Rgb(48, 50, 55);

// Only an ASCII space counts as a point where the name can break onto two lines.
bool HasBlank(const std::string& text) { return text.find(' ') != std::string::npos; }

}  // namespace

ProjectNameLayout LayoutProjectName(vg::Context& vg, const std::string& text) {
  ProjectNameLayout out;
  vg.FontFace("Saira");
  vg.FontSize(28.0f);
  const float w28 = vg.TextAdvance(text);
  // One line is used when the width at 28, scaled by 28/21, fits in 172, meaning a width at 28 of
  // at most 129. It is also used when there is no space to break at. A name 150 wide with a space
  // gives 200 > 172 and goes to two lines.
  if (w28 * 28.0f / 21.0f <= kNameWidth || !HasBlank(text)) {
    const FittedText fitted = FitTextLayout(vg, kNameWidth, text, 28.0f, 17.0f);
    out.size = fitted.size;
    out.firstLine = fitted.text;
    return out;
  }
  out.twoLines = true;
  out.size = 20.0f;
  vg.FontSize(20.0f);
  std::array<vg::TextRow, 3> rows;
  // At most three rows are read. Row 1 is kept alone when there are exactly two; otherwise it is
  // extended to the text's end, so any third row joins the second line, which is then fitted at
  // size 20. With no rows, both lines stay empty.
  const std::size_t n = vg.TextBreakLines(text, kNameWidth, rows);
  if (n == 0) return out;
  out.firstLine = text.substr(rows[0].start, rows[0].end - rows[0].start);
  if (n >= 2) {
    const std::size_t end = n == 2 ? rows[1].end : text.size();
    const std::string second = text.substr(rows[1].start, end - rows[1].start);
    out.secondLine = FitTextLayout(vg, kNameWidth, second, 20.0f, 20.0f).text;
  }
  return out;
}

// The translated label's spaced width at size 12 is capped at 90 and subtracted from 780. A
// 60-unit label gives 720.
float RenameLeft(vg::Context& vg) {
  vg.FontFace("Saira");
  vg.FontSize(12.0f);
  const float w = SpacedTextWidth(vg, Translate("RENAME"), 2.4f);
  return kPanelRight - std::min(w, kRenameMaxWidth);
}

void DrawEarnings(vg::Context& vg, const DisplayModel& m) {
  DrawLabel(vg, kPanelLeft, 105.0f, Translate("EARNINGS"), 18.5f, kColorTextMuted, 4.0f, 0, "Saira");

  // The amount is hours × rate: 5400 s at 50 per hour gives 75.
  const std::string amount = FormatMoney(m.totalSeconds / 3600.0 * m.hourlyRate, m.currency, true);
  vg.FontFace("Rajdhani");
  vg.FontBlur(0.0f);
  vg.FontSize(68.0f);
  const float width = vg.TextAdvance(amount);
  // An advance over 170 shrinks the size in proportion. A width of 204 gives 68×170/204 ≈ 56.7.
  if (width > 170.0f) vg.FontSize(68.0f * 170.0f / width);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  // The figure is dimmed to alpha 170 when the timer is off, as the clock is.
  vg.FillColor(vg::WithAlpha(kColorAmber, m.running ? 255 : 170));
  vg.Text(613.0f, 175.0f, amount);

  DrawLine(vg, kPanelLeft, 217.5f, kPanelRight, 217.5f, kPanelRule, 1.0f);

  const std::string rate = FormatMoney(m.hourlyRate, m.currency, true) + " / h";
  DrawLabel(vg, kPanelLeft, 237.0f, rate, 23.0f, kColorText, 1.0f, 0, "Saira");
}

namespace {

void DrawProjectName(vg::Context& vg, const std::string& projectName) {
  const bool named = !projectName.empty();
  // An empty name is laid out and drawn as the translated placeholder, in the faint colour.
  const ProjectNameLayout name = LayoutProjectName(vg, named ? projectName : std::string(Translate("Click to name")));
  vg.FontFace("Saira");
  vg.FontBlur(0.0f);
  vg.FillColor(named ? kColorTextBright : kColorTextFaint);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  vg.FontSize(name.size);
  // The heights 151, 140 and 162 must stay inside kProjectNameLines in display_control.cpp, which
  // decides when an open entry hides the name.
  if (!name.twoLines) {
    vg.Text(kPanelLeft, 151.0f, name.firstLine);
  } else {
    vg.Text(kPanelLeft, 140.0f, name.firstLine);
    if (!name.secondLine.empty()) vg.Text(kPanelLeft, 162.0f, name.secondLine);
  }
}

}  // namespace

void DrawProjectNamePanel(vg::Context& vg, const DisplayModel& m) {
  DrawLabel(vg, kPanelLeft, 105.0f, Translate("PROJECT"), 18.5f, kColorTextMuted, 4.0f, 0, "Saira");

  // While the name is being typed, only the entry shows it.
  if (!m.nameEntryOpen) DrawProjectName(vg, m.projectName);

  const float renameLeft = RenameLeft(vg);
  // The name-source label is fitted into the room left of the rename label, less 24 units for the
  // pencil and a gap.
  DrawLabelFit(vg, kPanelLeft, 180.0f, Translate(m.nameFromDaw ? "FROM DAW" : "CUSTOM NAME"), 12.0f, kColorTextFaint,
               2.4f, renameLeft - 24.0f - kPanelLeft, 0, "Saira");
  // The pencil's tip sits 12 units left of the rename label: a dim shaft with a short amber stroke
  // at its lower end.
  const float p = renameLeft - 12.0f;
  DrawLine(vg, p - 4.0f, 184.0f, p + 4.0f, 176.0f, kColorTextDim, 2.2f);
  DrawLine(vg, p - 5.0f, 185.0f, p - 3.0f, 183.0f, kColorAmber, 2.2f);
  DrawLabelFit(vg, kPanelRight, 180.0f, Translate("RENAME"), 12.0f, kColorTextDim, 2.4f, kRenameMaxWidth, 2, "Saira");

  DrawLine(vg, kPanelLeft, 196.5f, kPanelRight, 196.5f, kPanelRule, 1.0f);

  // Labels are left-aligned at 614 and values right-aligned at 780, on rows 216 and 242.
  DrawLabel(vg, kPanelLeft, 216.0f, Translate("TODAY"), 13.0f, kColorTextDim, 2.6f, 0, "Saira");
  DrawLabel(vg, kPanelRight, 216.0f, FormatDuration(m.todaySeconds), 17.0f, kColorText, 1.2f, 2, "Saira");
  DrawLabel(vg, kPanelLeft, 242.0f, Translate("SESSION"), 13.0f, kColorTextDim, 2.6f, 0, "Saira");
  DrawLabel(vg, kPanelRight, 242.0f, FormatDuration(m.sessionSeconds), 17.0f, kColorText, 1.2f, 2, "Saira");
}

void DrawEyeIcon(vg::Context& vg, const Box& b, bool open) {
  const vg::Color color = open ? kColorAmber : kColorTextDim;
  const float cx = b.x + b.w / 2.0f;
  const float cy = b.y + b.h / 2.0f;
  vg.BeginPath();
  // Two quadratic curves through points 13 units above and below the centre close a 22-unit-wide
  // almond outline.
  vg.MoveTo(cx - 11.0f, cy);
  vg.QuadTo(cx, cy - 13.0f, cx + 11.0f, cy);
  vg.QuadTo(cx, cy + 13.0f, cx - 11.0f, cy);
  vg.ClosePath();
  vg.StrokeColor(color);
  vg.StrokeWidth(1.6f);
  vg.Stroke();

  vg.BeginPath();
  vg.Circle(cx, cy, 3.2f);
  vg.FillColor(color);
  vg.Fill();

  // The slash is stroked twice, first wide and dark to cut a gap in the outline, then thin in the
  // icon's colour.
  if (!open) {
    vg.BeginPath();
    vg.MoveTo(cx - 9.0f, cy + 8.0f);
    vg.LineTo(cx + 9.0f, cy - 8.0f);
    vg.StrokeColor(vg::Rgb(16, 18, 21));
    vg.StrokeWidth(4.0f);
    vg.Stroke();
    vg.StrokeColor(color);
    vg.StrokeWidth(1.6f);
    vg.Stroke();
  }
}

}  // namespace korvelin
