// The faces of RESET, the switch, the segmented selector and the corner grip.
#include <algorithm>

#include "editor/faces.h"
#include "editor/palette.h"
#include "language/translate.h"
#include "vg/context.h"

namespace korvelin {

// Armed wins over hover: the body and border turn red and the label becomes the confirm text,
// fitted to the width less 16 and centred.
void DrawResetFace(vg::Context& vg, const Box& b, bool armed, bool hovered) {
  vg::Color body = vg::Rgb(34, 36, 40);
  if (armed)
    body = vg::Rgb(70, 30, 26);
  else if (hovered)
    body = kColorButtonHover;
  vg.BeginPath();
  vg.RoundedRect(b.x, b.y, b.w, b.h, 6.0f);
  vg.FillColor(body);
  vg.Fill();
  vg.StrokeColor(armed ? vg::Rgb(255, 110, 90) : kColorBorder);
  vg.StrokeWidth(1.5f);
  vg.Stroke();
  DrawLabelFit(vg, b.x + b.w / 2.0f, b.y + b.h / 2.0f + 0.5f, Translate(armed ? "CONFIRM?" : "RESET"), 16.0f,
               armed ? vg::Rgb(255, 140, 120) : kColorText, 2.6f, b.w - 16.0f, 1, "Saira");
}

void DrawToggleFace(vg::Context& vg, const Box& b, bool on, bool hovered) {
  vg.BeginPath();
  // A corner radius of half the height makes the ends fully round.
  vg.RoundedRect(b.x, b.y, b.w, b.h, b.h / 2.0f);
  vg.FillColor(on ? kColorAccentDeep : vg::Rgb(36, 38, 42));
  vg.Fill();
  vg.StrokeColor(on ? vg::WithAlpha(kColorAccent, hovered ? 255 : 210) : kColorBorder);
  vg.StrokeWidth(1.5f);
  vg.Stroke();
  const float cy = b.y + b.h / 2.0f;
  // The knob sits at the right end when on and at the left end when off, with radius h / 2 - 4 (8
  // for a height of 24); only the on knob glows.
  const float kx = on ? b.x + b.w - b.h / 2.0f : b.x + b.h / 2.0f;
  DrawGlowDot(vg, kx, cy, b.h / 2.0f - 4.0f, on ? kColorAccent : vg::Rgb(130, 133, 138), on);
}

// Sets the face and a 19 px size to measure without spacing, then scales to the segment width less
// 12. Example: segment 100, text 110 gives 19 * 88 / 110 = 15.2.
float SegmentLabelSize(vg::Context& vg, std::string_view label, float segmentWidth) {
  vg.FontFace("Saira");
  vg.FontSize(19.0f);
  const float width = SpacedTextWidth(vg, label, 0.0f);
  const float maximum = segmentWidth - 12.0f;
  return maximum > 0.0f && width > maximum ? 19.0f * maximum / width : 19.0f;
}

void DrawSegmentedFace(vg::Context& vg, const Box& b, const char* const* labels, int n, int selected, int hovered) {
  vg.BeginPath();
  vg.RoundedRect(b.x, b.y, b.w, b.h, 6.0f);
  vg.FillColor(kColorField);
  vg.Fill();
  vg.StrokeColor(kColorFieldBorder);
  vg.StrokeWidth(1.0f);
  vg.Stroke();
  // The frame is drawn even with no segments or no label array; only the segments are skipped.
  if (n <= 0 || labels == nullptr) return;
  const float seg = b.w / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float rx = b.x + static_cast<float>(i) * seg + 2.0f;
    const float ry = b.y + 2.0f;
    const float rw = seg - 4.0f;
    const float rh = b.h - 4.0f;
    // Selected wins over hovered for the same segment; an index outside 0..n-1 highlights nothing.
    if (i == selected) {
      vg.BeginPath();
      vg.RoundedRect(rx, ry, rw, rh, 4.0f);
      vg.FillColor(kColorAccentDeep);
      vg.Fill();
      vg.StrokeColor(vg::WithAlpha(kColorAccent, 200));
      vg.StrokeWidth(1.0f);
      vg.Stroke();
    } else if (i == hovered) {
      vg.BeginPath();
      vg.RoundedRect(rx, ry, rw, rh, 4.0f);
      vg.FillColor(vg::Rgb(40, 42, 46));
      vg.Fill();
    }
    // A null entry is translated as the empty text.
    const char* label = Translate(labels[i] != nullptr ? labels[i] : "");
    // SegmentLabelSize leaves the font at 19 after measuring, so the fitted size must be set here.
    vg.FontSize(SegmentLabelSize(vg, label, seg));
    vg.FontBlur(0.0f);
    vg.TextAlign(vg::kAlignCenter | vg::kAlignMiddle);
    vg.FillColor(i == selected ? kColorAccent : kColorTextMuted);
    vg.Text(rx + rw / 2.0f, ry + rh / 2.0f + 0.5f, label);
  }
}

void DrawResizeGripFace(vg::Context& vg, float right, float bottom, float gripSize, float drawScale, bool resizing,
                        bool hovered) {
  const float s = gripSize / std::max(drawScale, 0.1f);
  vg::Color color = vg::Rgba(150, 153, 158, 150);
  if (resizing)
    color = kColorAccent;
  else if (hovered)
    color = vg::WithAlpha(kColorAccent, 200);
  vg.StrokeColor(color);
  vg.LineCap(vg::Cap::kRound);
  vg.StrokeWidth(0.07f * s);
  for (int k = 1; k <= 3; ++k) {
    const float d = (0.22f * static_cast<float>(k) + 0.05f) * s;
    vg.BeginPath();
    vg.MoveTo(right - d, bottom - 0.12f * s);
    vg.LineTo(right - 0.12f * s, bottom - d);
    vg.Stroke();
  }
  // Puts back the butt cap so later strokes do not inherit round ends.
  vg.LineCap(vg::Cap::kButt);
}

}  // namespace korvelin
