// The content of the full display: the left card with the clock, budget line and status word, and the right card.
#include <algorithm>

#include "editor/display_drawing.h"
#include "editor/palette.h"
#include "korvelin/formatting.h"
#include "vg/context.h"

namespace korvelin {

namespace {

// Cell width of a character of the clock: the widest digit, a colon 0.42 of it.
float CellWidth(char c, float digitCell) { return c == ':' ? 0.42f * digitCell : digitCell; }

// Each of '0' to '9' is measured with the face and size already set on vg, and the widest is kept.
// Callers must set the font first. Giving every digit that one cell keeps the figure from shifting
// sideways as the digits change.
float WidestDigit(vg::Context& vg) {
  float widest = 0.0f;
  for (char d = '0'; d <= '9'; ++d) widest = std::max(widest, vg.TextBounds(0.0f, 0.0f, std::string_view(&d, 1)));
  return widest;
}

// The width is the sum of the cells plus one gap between each pair. For "12:34" with an 80-unit
// cell and a gap of 3: 4×80 + 33.6 + 4×3 = 365.6. An empty text returns 0 before size() - 1 could
// wrap around.
float FigureWidth(std::string_view text, float digitCell, float gap) {
  if (text.empty()) return 0.0f;
  float w = 0.0f;
  for (const char c : text) w += CellWidth(c, digitCell);
  return w + static_cast<float>(text.size() - 1) * gap;
}

void DrawBudget(vg::Context& vg, const DisplayModel& m) {
  const double budget = m.budgetSeconds;
  // The negated test also skips a NaN budget, not only zero or negative ones.
  if (!(budget > 0.0)) return;
  const vg::Color color = BudgetLineColor(m);
  DrawLabel(vg, 71.0f, 240.5f, BudgetLineText(m), 15.0f, color, 2.6f, 0, "Saira");

  vg.BeginPath();
  vg.RoundedRect(71.0f, 251.0f, 230.0f, 3.0f, 1.5f);
  vg.FillColor(kColorBorderDim);
  vg.Fill();
  // The ratio is clamped to 0..1, so the fill stays inside the 230-unit track. With 1800 s used of
  // a 3600 s budget, the fill is 115. A zero fill draws nothing.
  const double used = std::clamp(m.totalSeconds / budget, 0.0, 1.0);
  const float fill = 230.0f * static_cast<float>(used);
  if (fill > 0.0f) {
    vg.BeginPath();
    vg.RoundedRect(71.0f, 251.0f, fill, 3.0f, 1.5f);
    vg.FillColor(color);
    vg.Fill();
  }
}

}  // namespace

// This sets the same face and size as DrawClockFigure so the widths agree. The font stays set on
// vg afterwards.
float ClockFigureWidth(vg::Context& vg, std::string_view text, float size, float gap) {
  vg.FontFace("SairaMedium");
  vg.FontSize(size);
  return FigureWidth(text, WidestDigit(vg), gap);
}

void DrawClockFigure(vg::Context& vg, std::string_view text, float size, float gap, float cx, float y,
                     vg::Color color) {
  vg.FontFace("SairaMedium");
  vg.FontSize(size);
  vg.FontBlur(0.0f);
  const float digitCell = WidestDigit(vg);
  // The figure's left edge is cx less half its width. Each character is then drawn centred in its
  // own cell, so a narrow digit sits mid-cell.
  float left = cx - FigureWidth(text, digitCell, gap) / 2.0f;
  vg.TextAlign(vg::kAlignCenter | vg::kAlignMiddle);
  vg.FillColor(color);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const float cell = CellWidth(text[i], digitCell);
    vg.Text(left + cell / 2.0f, y, text.substr(i, 1));
    left += cell + gap;
  }
}

void DrawDisplayContent(vg::Context& vg, const DisplayModel& m) {
  DrawCard(vg, {44.0f, 78.0f, 532.0f, 185.0f});

  const ColoredText caption = ClockCaption(m);
  DrawLabel(vg, 71.0f, 105.0f, caption.text, 18.5f, caption.color, 4.0f, 0, "Saira");

  DrawClockFigure(vg, FormatDuration(ClockSeconds(m)), 150.0f, 3.0f, 312.0f, 171.0f, ClockColor(m));

  DrawBudget(vg, m);

  const StatusLook status = StatusWordLook(m.status);
  // DrawLabel returns the drawn width of the word, which is right-aligned at 547. The glow dot
  // goes 16 units left of the word's left edge.
  const float wordWidth = DrawLabel(vg, 547.0f, 240.5f, status.text, 15.5f, status.color, 2.8f, 2, "Saira");
  DrawGlowDot(vg, 547.0f - wordWidth - 16.0f, 240.5f, 4.5f, status.color, status.glow);

  DrawCard(vg, {591.0f, 78.0f, 207.0f, 185.0f});
  // The right card shows either the earnings or the project panel. The eye icon is drawn after
  // either one, so it lies on top and shows which is open.
  if (m.earningsVisible)
    DrawEarnings(vg, m);
  else
    DrawProjectNamePanel(vg, m);
  DrawEyeIcon(vg, {752.0f, 91.0f, 34.0f, 28.0f}, m.earningsVisible);
}

}  // namespace korvelin
