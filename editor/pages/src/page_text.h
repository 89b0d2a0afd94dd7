#pragma once
// Small drawing steps the pages share. [main-thread]: inside the overlay's drawing.

#include <string>

#include "editor/palette.h"
#include "editor/primitives.h"
#include "vg/color.h"
#include "vg/context.h"

namespace korvelin::pages {

// Selects the face "Saira" at a size with no blur and a fill colour.
inline void SairaFill(vg::Context& vg, float size, vg::Color color) {
  vg.FontFace("Saira");
  vg.FontSize(size);
  vg.FontBlur(0.0f);
  vg.FillColor(color);
}

// The box of a text field the user clicks to edit; its border lights up while hovered.
inline void DrawTextField(vg::Context& vg, const Box& f, bool hovered) {
  vg.BeginPath();
  vg.RoundedRect(f.x, f.y, f.w, f.h, 6.0f);
  vg.FillColor(vg::Rgb(24, 26, 29));
  vg.Fill();
  vg.StrokeColor(hovered ? vg::WithAlpha(kColorAccent, 220) : kColorBorder);
  vg.StrokeWidth(1.4f);
  vg.Stroke();
}

// Plain text, left-aligned and vertically centred at (x, y), in the current face, size and fill.
inline void TextLeft(vg::Context& vg, float x, float y, const std::string& text) {
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  vg.Text(x, y, text);
}

}  // namespace korvelin::pages
