#pragma once
// Laying out a line of text in one font: characters to glyphs, pen positions with kerning, and breaking into rows.
// All lengths here are in font units; callers scale them by size / font height.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "font.h"
#include "vg/types.h"

namespace vg::detail {

struct PlacedGlyph {
  std::uint32_t glyph = 0;
  float x = 0.0f;  // pen position (font units from the text's start)
};

// Appends the glyphs of `text` to `out` (cleared first) and returns the advance of the whole text (font units).
float LayoutGlyphs(Font& font, std::string_view text, std::vector<PlacedGlyph>& out);

// The advance of `text` and, when given, its ink extent [inkMin, inkMax] (font units; empty text gives 0, 0).
float MeasureText(Font& font, std::string_view text, float* inkMin, float* inkMax);

// See vg::Context::FitPrefix; `unit` turns font units into the caller's units (size / font height), and maxWidth
// is in the caller's units.
struct PrefixFit {
  float advance = 0.0f;  // font units
  std::size_t prefixBytes = std::string_view::npos;
};
PrefixFit FitPrefix(Font& font, std::string_view text, std::string_view suffix, float unit, float maxWidth,
                    std::size_t minChars);

// The characters' byte offsets, pen positions and ink extents (font units from the text's start); fills at most
// out.size() and returns how many.
std::size_t CharacterPositions(Font& font, std::string_view text, std::span<GlyphPosition> out);

// Breaks `text` into rows at most `maxWidth` font units wide (see vg::Context::TextBreakLines). Row widths and
// extents are in font units.
std::size_t BreakLines(Font& font, std::string_view text, float maxWidth, std::span<TextRow> rows);

}  // namespace vg::detail
