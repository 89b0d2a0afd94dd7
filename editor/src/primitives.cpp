// The shared shapes: button, card, popup panel, line and glowing dot.
#include "editor/primitives.h"
#include "editor/palette.h"
#include "vg/context.h"
#include "vg/paint.h"

namespace korvelin {

// A disabled button ignores hover for its fill and border. Among borders, disabled wins over
// hovered, and hovered over active.
void DrawButton(vg::Context& vg, const Box& b, std::string_view label, bool hovered, bool active, bool enabled) {
  vg.BeginPath();
  vg.RoundedRect(b.x, b.y, b.w, b.h, 6.0f);
  vg.FillColor(hovered && enabled ? kColorButtonHover : kColorButton);
  vg.Fill();
  vg::Color border = kColorBorder;
  if (!enabled)
    border = kColorBorderDim;
  else if (hovered)
    border = vg::WithAlpha(kColorAccent, 230);
  else if (active)
    border = vg::WithAlpha(kColorAccent, 150);
  vg.StrokeColor(border);
  vg.StrokeWidth(1.4f);
  vg.Stroke();
  const vg::Color text = !enabled ? kColorTextFaint : (hovered ? kColorAccent : kColorText);
  // The 15 px label shrinks with its spacing when wider than the box less 14.
  DrawLabelFit(vg, b.x + b.w / 2.0f, b.y + b.h / 2.0f + 0.5f, label, 15.0f, text, 2.0f, b.w - 14.0f, 1, "Saira");
}

void DrawCard(vg::Context& vg, const Box& b) {
  vg.BeginPath();
  // A translucent ring 1 px outside the body, drawn first so the body covers all but its edge.
  vg.RoundedRect(b.x - 1.0f, b.y - 1.0f, b.w + 2.0f, b.h + 2.0f, 11.0f);
  vg.FillColor(vg::Rgba(60, 63, 68, 120));
  vg.Fill();

  vg.BeginPath();
  vg.RoundedRect(b.x, b.y, b.w, b.h, 10.0f);
  vg.FillPaint(vg::LinearGradient(b.x, b.y, b.x, b.y + b.h, vg::Rgb(14, 16, 19), vg::Rgb(19, 21, 24)));
  vg.Fill();
  vg.StrokeColor(vg::Rgb(6, 7, 9));
  vg.StrokeWidth(1.5f);
  vg.Stroke();

  vg.BeginPath();
  vg.RoundedRect(b.x, b.y, b.w, b.h, 10.0f);
  // A shade moved 3 px down, from transparent to dark over a 10 px feather, drawn over the body.
  vg.FillPaint(vg::BoxGradient(b.x, b.y + 3.0f, b.w, b.h, 10.0f, 10.0f, vg::Rgba(0, 0, 0, 0), vg::Rgba(0, 0, 0, 90)));
  vg.Fill();
}

void DrawPopupPanel(vg::Context& vg, const Box& p, float r) {
  vg.BeginPath();
  // The shadow needs a 20 px margin around the panel to hold the 18 px feather moved 4 px down; r
  // rounds both the shadow and the panel.
  vg.Rect(p.x - 20.0f, p.y - 20.0f, p.w + 40.0f, p.h + 40.0f);
  vg.FillPaint(vg::BoxGradient(p.x, p.y + 4.0f, p.w, p.h, r, 18.0f, vg::Rgba(0, 0, 0, 170), vg::Rgba(0, 0, 0, 0)));
  vg.Fill();

  vg.BeginPath();
  vg.RoundedRect(p.x, p.y, p.w, p.h, r);
  vg.FillColor(kColorPopup);
  vg.Fill();
  vg.StrokeColor(vg::WithAlpha(kColorAccent, 150));
  vg.StrokeWidth(1.4f);
  vg.Stroke();
}

void DrawLine(vg::Context& vg, float x0, float y0, float x1, float y1, vg::Color color, float width) {
  vg.BeginPath();
  vg.MoveTo(x0, y0);
  vg.LineTo(x1, y1);
  vg.StrokeColor(color);
  vg.StrokeWidth(width);
  vg.Stroke();
}

void DrawGlowDot(vg::Context& vg, float cx, float cy, float r, vg::Color color, bool glow) {
  // The glow spans three radii, fading from 45% alpha at r / 2 to none at 3r, and is drawn before
  // the dot so the dot lies on top.
  if (glow) {
    vg.BeginPath();
    vg.Circle(cx, cy, 3.0f * r);
    vg.FillPaint(
        vg::RadialGradient(cx, cy, r / 2.0f, 3.0f * r, vg::WithAlphaf(color, 0.45f), vg::WithAlphaf(color, 0.0f)));
    vg.Fill();
  }
  vg.BeginPath();
  vg.Circle(cx, cy, r);
  vg.FillColor(color);
  vg.Fill();
}

}  // namespace korvelin
