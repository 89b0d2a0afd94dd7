// The frame of the full display: background, main card, brand marks, mode label, view switch, bottom rule and
// status line; with the logo mark and the view-switch icon that the compact strip shares.
#include <array>

#include "editor/display_drawing.h"
#include "editor/palette.h"
#include "vg/context.h"
#include "vg/paint.h"

namespace korvelin {

namespace {

constexpr std::string_view kMakerWord = "TARVESK";
constexpr std::string_view kProductWord = "KORVELIN";
constexpr std::string_view kMakerName = "TARVESK AUDIO";

}  // namespace

// The bars sit on a 12-unit pitch and are 7 units wide at size 64, so the mark spans 6×12 + 7 = 79
// units, scaled by size/64. Each bar is centred on y. Bars 2 and 4 (57.6 and 64.0) take colour b.
void DrawLogoMark(vg::Context& vg, float x, float y, float size, vg::Color a, vg::Color b) {
  static constexpr std::array<float, 7> kHeights = {22.4f, 38.4f, 57.6f, 35.2f, 64.0f, 44.8f, 25.6f};
  const float s = size / 64.0f;
  for (int i = 0; i < 7; ++i) {
    const float h = s * kHeights[static_cast<std::size_t>(i)];
    vg.BeginPath();
    // A radius of half the bar width gives each bar fully rounded ends.
    vg.RoundedRect(x + 12.0f * static_cast<float>(i) * s, y - h / 2.0f, 7.0f * s, h, 3.5f * s);
    vg.FillColor(i == 2 || i == 4 ? b : a);
    vg.Fill();
  }
}

// The icon is a rounded box with two strokes on the diagonal from lower left to upper right. Each
// stroke runs from a units out to 2 units from the centre. Its arrow head sits at the inner end
// (inward) or the outer end. The two short strokes of the head run t units back along x and along
// y. With a 29-unit box, a is 7.54 and t is 3.48.
void DrawViewSwitchIcon(vg::Context& vg, const Box& b, bool inward, bool hovered) {
  vg.BeginPath();
  vg.RoundedRect(b.x, b.y, b.w, b.h, 6.0f);
  vg.FillColor(vg::Rgba(30, 32, 36, 230));
  vg.Fill();
  vg.StrokeWidth(1.0f);
  vg.StrokeColor(hovered ? vg::Rgb(130, 134, 140) : vg::Rgb(62, 65, 70));
  vg.Stroke();

  vg.StrokeColor(hovered ? kColorTextBright : kColorTextMuted);
  vg.StrokeWidth(1.7f);
  vg.LineCap(vg::Cap::kRound);
  vg.LineJoin(vg::Join::kRound);
  const float cx = b.x + b.w / 2.0f;
  const float cy = b.y + b.h / 2.0f;
  const float a = 0.26f * b.w;
  const float t = 0.12f * b.w;
  for (const float v : {-1.0f, 1.0f}) {
    const float outerX = cx + v * a;
    const float outerY = cy - v * a;
    const float innerX = cx + 2.0f * v;
    const float innerY = cy - 2.0f * v;
    vg.BeginPath();
    vg.MoveTo(outerX, outerY);
    vg.LineTo(innerX, innerY);
    vg.Stroke();
    const float px = inward ? innerX : outerX;
    const float py = inward ? innerY : outerY;
    const float d = v * (inward ? 1.0f : -1.0f) * t;
    vg.BeginPath();
    vg.MoveTo(px + d, py);
    vg.LineTo(px, py);
    vg.LineTo(px, py - d);
    vg.Stroke();
  }
  // The cap and join are put back because the rest of the frame's drawing shares this context
  // state.
  vg.LineCap(vg::Cap::kButt);
  vg.LineJoin(vg::Join::kMiter);
}

void DrawDisplayFrame(vg::Context& vg, const DisplayModel& m) {
  vg.BeginPath();
  vg.Rect(0.0f, 0.0f, 840.0f, 468.0f);
  vg.FillColor(kColorPanelBackground);
  vg.Fill();

  vg.BeginPath();
  vg.Rect(4.0f, 19.0f, 832.0f, 449.0f);
  // The shadow box is the card moved 6 units down. Its alpha fades from 150 to 0 over a 22-unit
  // feather, which leaves a shadow mostly below the card.
  vg.FillPaint(vg::BoxGradient(24.0f, 35.0f, 792.0f, 409.0f, 10.0f, 22.0f, vg::Rgba(0, 0, 0, 150), vg::Rgba(0, 0, 0, 0)));
  vg.Fill();

  vg.BeginPath();
  vg.RoundedRect(24.0f, 29.0f, 792.0f, 409.0f, 10.0f);
  vg.FillPaint(vg::LinearGradient(0.0f, 29.0f, 0.0f, 438.0f, vg::Rgb(45, 47, 51), vg::Rgb(35, 37, 40)));
  vg.Fill();
  vg.StrokeColor(vg::Rgb(62, 65, 70));
  vg.StrokeWidth(1.0f);
  vg.Stroke();

  // Brand: the mark, then the maker and product words 16 units right of it.
  DrawLogoMark(vg, 53.0f, 54.0f, 26.0f, kColorTextBright, kColorAmber);
  // The mark starts at 53 and is 79×26/64 ≈ 32.1 wide. With the 16-unit gap, the maker word starts
  // at about 101.1.
  const float x0 = 53.0f + 79.0f * 26.0f / 64.0f + 16.0f;
  const float makerWidth = DrawLabel(vg, x0, 55.0f, kMakerWord, 19.0f, kColorTextBright, 3.0f, 0, "Michroma");
  DrawLabel(vg, x0 + makerWidth + 14.0f, 55.0f, kProductWord, 19.0f, kColorTextMuted, 3.0f, 0, "Michroma");

  const ColoredText mode = ModeLabel(m);
  // The mode label is right-aligned at 750, with its dot 16 units left of the label. The dot glows
  // only in the accent colour, that is, while this instance's timer runs.
  const float modeWidth = DrawLabel(vg, 750.0f, 55.5f, mode.text, 17.0f, mode.color, 3.0f, 2, "Saira");
  DrawGlowDot(vg, 750.0f - modeWidth - 16.0f, 55.5f, 5.0f, mode.color, mode.color == kColorAccent);

  DrawViewSwitchIcon(vg, {764.0f, 41.0f, 29.0f, 29.0f}, true, m.viewSwitchHover);

  // A dark line with a lighter one directly below it draws the bottom rule as an engraved edge.
  DrawLine(vg, 25.0f, 403.0f, 815.0f, 403.0f, vg::Rgb(22, 23, 26), 1.0f);
  DrawLine(vg, 25.0f, 404.0f, 815.0f, 404.0f, vg::Rgb(52, 54, 58), 1.0f);

  DrawLabel(vg, 46.0f, 420.0f, StatusLineText(m), 14.5f, kColorTextDim, 3.0f, 0, "Saira");

  // SpacedTextWidth measures with the current face and size, so both are set first. The version
  // text is right-aligned at 792, and the maker name ends 22 units left of the version.
  vg.FontFace("Michroma");
  vg.FontSize(13.0f);
  const float w1 = SpacedTextWidth(vg, m.versionText, 2.5f);
  DrawLabel(vg, 792.0f - w1, 420.5f, m.versionText, 13.0f, kColorTextDim, 2.5f, 0, "Michroma");
  const float x2 = (792.0f - w1) - 22.0f - SpacedTextWidth(vg, kMakerName, 2.5f);
  DrawLabel(vg, x2, 420.5f, kMakerName, 13.0f, kColorTextMuted, 2.5f, 0, "Michroma");
  // At size 16 the mark is 79×16/64 = 19.75 wide, so it ends 9 units before the maker name.
  DrawLogoMark(vg, x2 - 19.75f - 9.0f, 420.0f, 16.0f, kColorTextMuted, vg::WithAlpha(kColorAmber, 220));
}

}  // namespace korvelin
