// The faces of the start/stop button and of the settings button.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "editor/faces.h"
#include "editor/palette.h"
#include "language/translate.h"
#include "vg/context.h"
#include "vg/paint.h"

namespace korvelin {

// Fits the label at 37 px with 5.5 letter spacing into the box width less 121, shrinking size and
// spacing by one factor when wider. Example: b.w 400 gives avail 279, and a width0 of 372 gives
// size 37 * 279 / 372 = 27.75 and spacing 4.125. With avail at or below 0 the size stays 37.
LabelLayout MainButtonLabelLayout(vg::Context& vg, const Box& b, std::string_view label) {
  const float avail = b.w - 121.0f;  // icon 33, gap 28, margin 60
  vg.FontFace("Saira");
  vg.FontSize(37.0f);
  const float width0 = SpacedTextWidth(vg, label, 5.5f);
  LabelLayout out;
  out.size = avail > 0.0f && width0 > avail ? 37.0f * avail / width0 : 37.0f;
  out.spacing = 5.5f * out.size / 37.0f;
  vg.FontSize(out.size);
  // Measured again at the final size, since iconX centres on this width and not on the scaled
  // estimate.
  out.width = SpacedTextWidth(vg, label, out.spacing);
  // Centres the icon, its gap (33 + 28 = 61) and the text, then moves 6 px left. Example: b.x 0,
  // b.w 400, width 250 gives 200 - 155.5 - 6 = 38.5.
  out.iconX = b.x + b.w / 2.0f - (out.width + 61.0f) / 2.0f - 6.0f;
  return out;
}

void DrawMainButtonFace(vg::Context& vg, const Box& b, bool running, bool hovered, bool pressed) {
  const float cy = b.y + b.h / 2.0f;
  const vg::Color main = running ? kColorAccent : kColorAmber;
  const vg::Color transparent = vg::Rgba(0, 0, 0, 0);

  // The halo rectangle reaches 30 px beyond the box so the 26 px feather of the gradient is not
  // clipped; hover raises its alpha from 40 to 55.
  if (running) {
    vg.BeginPath();
    vg.Rect(b.x - 30.0f, b.y - 30.0f, b.w + 60.0f, b.h + 60.0f);
    vg.FillPaint(vg::BoxGradient(b.x, b.y, b.w, b.h, 12.0f, 26.0f, vg::WithAlpha(kColorAccent, hovered ? 55 : 40),
                                 vg::WithAlpha(kColorAccent, 0)));
    vg.Fill();
  }

  vg.BeginPath();
  vg.RoundedRect(b.x, b.y, b.w, b.h, 12.0f);
  vg.FillPaint(running ? vg::LinearGradient(b.x, b.y, b.x, b.y + b.h, vg::Rgb(16, 44, 48), vg::Rgb(12, 32, 35))
                       : vg::LinearGradient(b.x, b.y, b.x, b.y + b.h, vg::Rgb(44, 36, 24), vg::Rgb(33, 28, 20)));
  vg.Fill();

  vg.BeginPath();
  vg.RoundedRect(b.x, b.y, b.w, b.h, 12.0f);
  // A second fill of the same shape adds a tint over an 18 px feather of the box gradient on top
  // of the body.
  vg.FillPaint(vg::BoxGradient(b.x, b.y, b.w, b.h, 12.0f, 18.0f, transparent,
                               running ? vg::WithAlpha(kColorAccent, 20) : vg::WithAlpha(kColorAmber, 25)));
  vg.Fill();

  vg.BeginPath();
  // Inset 1.5 px with radius 11, so the 2.5 px stroke stays just inside the body's 12 px corners.
  vg.RoundedRect(b.x + 1.5f, b.y + 1.5f, b.w - 3.0f, b.h - 3.0f, 11.0f);
  // Only the amber border uses this alpha; while running the border is the full accent whatever
  // the hover or press. Pressed wins over hovered.
  std::uint8_t borderAlpha = 190;
  if (pressed)
    borderAlpha = 255;
  else if (hovered)
    borderAlpha = 230;
  vg.StrokeColor(running ? kColorAccent : vg::WithAlpha(kColorAmber, borderAlpha));
  vg.StrokeWidth(2.5f);
  vg.Stroke();

  const char* label = Translate(running ? "STOP TIMER" : "START TIMER");
  // The layout is made from the translated text, so the fitting follows the chosen language.
  const LabelLayout layout = MainButtonLabelLayout(vg, b, label);
  const float ix = layout.iconX;
  vg.BeginPath();
  // Stop is a 33 px square centred on cy; start is a triangle from ix + 4 to ix + 35, 36.3 px
  // high.
  if (running) {
    vg.RoundedRect(ix, cy - 16.5f, 33.0f, 33.0f, 2.0f);
  } else {
    vg.MoveTo(ix + 4.0f, cy - 18.15f);
    vg.LineTo(ix + 35.0f, cy);
    vg.LineTo(ix + 4.0f, cy + 18.15f);
    vg.ClosePath();
  }
  vg.FillColor(main);
  vg.Fill();

  vg.FontFace("Saira");
  vg.FontSize(layout.size);
  // The blurred copy goes first as a glow under the sharp copy at the same place; the blur is
  // reset before the sharp copy, which would otherwise be blurred too.
  vg.FontBlur(8.0f);
  vg.FillColor(running ? vg::WithAlpha(kColorAccent, 55) : vg::WithAlpha(kColorAmber, 70));
  // The text starts 61 px after the icon, the same icon plus gap that MainButtonLabelLayout
  // centred.
  DrawSpacedText(vg, ix + 61.0f, cy + 1.0f, label, layout.spacing, 0);
  vg.FontBlur(0.0f);
  vg.FillColor(main);
  DrawSpacedText(vg, ix + 61.0f, cy + 1.0f, label, layout.spacing, 0);
}

// Fits in two stages: first the letter spacing shrinks from 4 so the text fits, but not below 1.5,
// then the size scales from 24. Example: avail 124, 8 bytes, width0 110 gives 138 > 124 and sp =
// 14 / 7 = 2; a width0 of 120 gives sp 1.5 and, when width1 is 130.5, size 24 * 124 / 130.5 ≈
// 22.8.
LabelLayout SettingsButtonLabelLayout(vg::Context& vg, const Box& b, std::string_view label) {
  const float avail = b.w - 76.0f;  // gear 34, gap 14, margin 28
  vg.FontFace("Saira");
  vg.FontSize(24.0f);
  const float width0 = SpacedTextWidth(vg, label, 0.0f);
  const float n = static_cast<float>(label.size());  // bytes, as the spacing rule counts them
  float sp = 4.0f;
  // The divisor has a floor of 1, so a label of zero or one byte never divides by zero or by a
  // negative count.
  if (width0 + (n - 1.0f) * 4.0f > avail) sp = std::max((avail - width0) / std::max(n - 1.0f, 1.0f), 1.5f);
  const float width1 = SpacedTextWidth(vg, label, sp);
  LabelLayout out;
  out.size = avail > 0.0f && width1 > avail ? 24.0f * avail / width1 : 24.0f;
  out.spacing = sp * out.size / 24.0f;
  vg.FontSize(out.size);
  out.width = SpacedTextWidth(vg, label, out.spacing);
  // 48 is the gear's 34 plus the 14 px gap; gear, gap and text are centred together.
  out.iconX = b.x + b.w / 2.0f - (out.width + 48.0f) / 2.0f;
  return out;
}

namespace {

// A 32-vertex outline where two of every four vertices lie at radius 17 and the rest at 13.26,
// which gives 8 teeth.
void Gear(vg::Context& vg, float cx, float cy) {
  constexpr float kPi = std::numbers::pi_v<float>;
  vg.BeginPath();
  for (int k = 0; k < 32; ++k) {
    const float angle = static_cast<float>(k) * 2.0f * kPi / 32.0f - kPi / 32.0f;
    const float radius = (k % 4 == 1 || k % 4 == 2) ? 17.0f : 13.26f;
    const float px = cx + std::cos(angle) * radius;
    const float py = cy + std::sin(angle) * radius;
    if (k == 0)
      vg.MoveTo(px, py);
    else
      vg.LineTo(px, py);
  }
  vg.ClosePath();
  vg.Circle(cx, cy, 6.12f);
  // Marks the circle just added as a hole, so the fill leaves the gear's centre open.
  vg.PathWinding(vg::Winding::kHole);
  vg.FillColor(vg::Rgb(150, 153, 158));
  vg.Fill();
}

}  // namespace

void DrawSettingsButtonFace(vg::Context& vg, const Box& b, bool hovered, bool pressed) {
  const float cy = b.y + b.h / 2.0f;
  vg.BeginPath();
  // The shadow rectangle reaches 14 px below the box to hold the gradient moved 4 px down.
  vg.Rect(b.x - 10.0f, b.y - 10.0f, b.w + 20.0f, b.h + 24.0f);
  vg.FillPaint(vg::BoxGradient(b.x, b.y + 4.0f, b.w, b.h, 12.0f, 12.0f, vg::Rgba(0, 0, 0, 110), vg::Rgba(0, 0, 0, 0)));
  vg.Fill();

  vg::Color top = vg::Rgb(46, 48, 52);
  vg::Color bottom = vg::Rgb(38, 40, 44);
  // Pressed makes the top darker than the bottom, reversing the usual gradient; hover only
  // lightens the top.
  if (pressed) {
    top = vg::Rgb(36, 38, 42);
    bottom = vg::Rgb(40, 42, 46);
  } else if (hovered) {
    top = vg::Rgb(52, 54, 59);
  }
  vg.BeginPath();
  vg.RoundedRect(b.x, b.y, b.w, b.h, 12.0f);
  vg.FillPaint(vg::LinearGradient(b.x, b.y, b.x, b.y + b.h, top, bottom));
  vg.Fill();
  vg.StrokeColor(vg::Rgb(20, 21, 24));
  vg.StrokeWidth(1.5f);
  vg.Stroke();

  vg.BeginPath();
  // A 1 px light line along the top edge, 12 px short of each end so it stays off the rounded
  // corners.
  vg.MoveTo(b.x + 12.0f, b.y + 1.5f);
  vg.LineTo(b.x + b.w - 12.0f, b.y + 1.5f);
  vg.StrokeColor(vg::Rgb(70, 72, 77));
  vg.StrokeWidth(1.0f);
  vg.Stroke();

  const char* label = Translate("SETTINGS");
  const LabelLayout layout = SettingsButtonLabelLayout(vg, b, label);
  // The gear's centre is half its 34 px width to the right of iconX.
  Gear(vg, layout.iconX + 17.0f, cy);
  vg.FontFace("Saira");
  vg.FontSize(layout.size);
  vg.FontBlur(0.0f);
  vg.FillColor(kColorText);
  DrawSpacedText(vg, layout.iconX + 48.0f, cy + 1.0f, label, layout.spacing, 0);
}

}  // namespace korvelin
