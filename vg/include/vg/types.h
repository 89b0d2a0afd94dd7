#pragma once
// Small value types and style enumerations of the drawing context.
// [thread-safe]: plain values.

#include <cstddef>

namespace vg {

// The fill role of a sub-path. Solid sub-paths add to the covered area; a hole cuts it away, whichever direction it
// was drawn in.
enum class Winding { kSolid, kHole };

// Sweep direction of an arc on the screen (y grows downwards): clockwise runs from the +x axis towards +y.
enum class Direction { kCounterClockwise, kClockwise };

enum class Cap { kButt, kRound, kSquare };
enum class Join { kMiter, kRound, kBevel };

// Text alignment flags: one horizontal and one vertical flag, combined with |.
enum Align : int {
  kAlignLeft = 1 << 0,  // x is the left edge of the text (default)
  kAlignCenter = 1 << 1,
  kAlignRight = 1 << 2,
  kAlignTop = 1 << 3,       // y is the top of the line (the font's ascender)
  kAlignMiddle = 1 << 4,    // y is halfway between ascender and descender
  kAlignBottom = 1 << 5,    // y is the bottom of the line (the font's descender)
  kAlignBaseline = 1 << 6,  // y is the baseline (default)
};

// An axis-aligned rectangle by its edges.
struct Bounds {
  float minX = 0.0f;
  float minY = 0.0f;
  float maxX = 0.0f;
  float maxY = 0.0f;
};

// A rectangle of whole device pixels, [x0, x1) x [y0, y1).
struct PixelBox {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The user-to-frame transform: a scale then a translation, x' = x * sx + tx, y' = y * sy + ty.
struct Transform {
  float sx = 1.0f;
  float sy = 1.0f;
  float tx = 0.0f;
  float ty = 0.0f;
};

// One row of a text broken into lines. Offsets are bytes into the text that was broken, always on character
// boundaries: the row shows [start, end) (trailing blanks excluded), and the next row begins its search at `next`.
struct TextRow {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t next = 0;
  float width = 0.0f;  // advance width of [start, end)
  float minX = 0.0f;   // ink extent relative to the row's left edge
  float maxX = 0.0f;
};

// Where one character of a text lies when the text is drawn: its byte offset in the text, its pen position (the
// caret before it) and its ink extent, in design units.
struct GlyphPosition {
  std::size_t offset = 0;
  float x = 0.0f;
  float minX = 0.0f;
  float maxX = 0.0f;
};

// Vertical metrics of the current font at the current size: ascender above the baseline (positive), descender below
// it (negative), and the distance between baselines of consecutive lines.
struct TextMetrics {
  float ascender = 0.0f;
  float descender = 0.0f;
  float lineHeight = 0.0f;
};

}  // namespace vg
