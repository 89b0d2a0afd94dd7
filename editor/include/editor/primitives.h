#pragma once
// The drawing primitives every editor drawing shares: letter-spaced, fitted and shortened text, the rounded button,
// the card background, the popup panel, the plain line and the dot with a glow. Plain functions over a vg::Context in
// design units; they keep no state and leave the context's fill, stroke, font, size, blur and alignment as they set
// them (no save / restore).
// [main-thread]: inside the editor's drawing.

#include <string>
#include <string_view>

#include "vg/color.h"

namespace vg {
class Context;
}

namespace korvelin {

// Left, top, width, height in design units.
struct Box {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};

// Texts are UTF-8. A glyph is the byte run its first byte announces (below 0x80: one byte; 110xxxxx: two;
// 1110xxxx: three; any other byte from 0x80: four), cut short at the end of the text. Glyphs are measured and
// drawn one by one at the current face and size, so no kerning applies between them.
std::size_t GlyphLength(std::string_view text, std::size_t pos);

// The sum of the glyph advances plus (glyphs - 1) x spacing; 0 for an empty text.
float SpacedTextWidth(vg::Context& vg, std::string_view text, float spacing);
// Draws the glyphs one by one, left / vertical middle at y; align 0 left, 1 centred on x, 2 right. Returns the
// spaced width.
float DrawSpacedText(vg::Context& vg, float x, float y, std::string_view text, float spacing, int align);
// Selects font and size, blur 0, fill colour, then DrawSpacedText.
float DrawLabel(vg::Context& vg, float x, float y, std::string_view text, float size, vg::Color color, float spacing,
                int align, std::string_view font);
// The size (and spacing with it) that DrawLabelFit draws at: size x maxWidth / width when 0 < maxWidth < width.
float FittedLabelSize(vg::Context& vg, std::string_view text, float size, float spacing, float maxWidth,
                      std::string_view font);
// As DrawLabel, shrunk to maxWidth when it is wider (no lower bound). Returns the spaced width as drawn.
float DrawLabelFit(vg::Context& vg, float x, float y, std::string_view text, float size, vg::Color color, float spacing,
                   float maxWidth, int align, std::string_view font);

// The longest prefix of whole characters that fits maxWidth with "..." behind it (plain advances at the current
// face and size); the text itself when it fits; "" when not even "..." fits.
std::string EllipsizeToWidth(vg::Context& vg, const std::string& text, float maxWidth);

// What FitText draws: the size and the text kept (shortened with "..." when even the smallest size is too wide).
struct FittedText {
  float size = 0.0f;
  std::string text;
};
FittedText FitTextLayout(vg::Context& vg, float maxWidth, const std::string& text, float size, float minSize);
// Shrinks the text toward minSize to fit maxWidth, then shortens it; draws it left / middle at (x, y) with the
// current face. Returns the size used.
float FitText(vg::Context& vg, float x, float y, float maxWidth, const std::string& text, float size, float minSize);

// A rounded button with its label ("Saira" 15, spacing 2, fitted to the width less 14).
void DrawButton(vg::Context& vg, const Box& b, std::string_view label, bool hovered, bool active, bool enabled);
// A card: halo, gradient body, dark border and an inner shade.
void DrawCard(vg::Context& vg, const Box& b);
// A drop-down panel over the page: a soft shadow, then the popup body with corner radius r and an accent border.
void DrawPopupPanel(vg::Context& vg, const Box& p, float r);
// A straight line from (x0, y0) to (x1, y1) stroked in one colour at a width.
void DrawLine(vg::Context& vg, float x0, float y0, float x1, float y1, vg::Color color, float width);
// A dot of radius r; with glow, a soft radial halo out to 3r under it.
void DrawGlowDot(vg::Context& vg, float cx, float cy, float r, vg::Color color, bool glow);

}  // namespace korvelin
