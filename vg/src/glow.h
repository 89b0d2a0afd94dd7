#pragma once
// The glow of blurred text: the glyphs' coverage rendered into an alpha mask, shrunk for wide blurs (a soft glow
// loses nothing at lower resolution), blurred with three box passes each way, and painted through with the fill.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "blur.h"
#include "paint_render.h"
#include "vg/types.h"

namespace vg::detail {

struct GlowMask {
  PixelRect area;  // device pixels covered; its size is a multiple of `factor`
  int factor = 1;  // one mask pixel stands for factor x factor device pixels
  int width = 0;   // mask size in mask pixels
  int height = 0;
  int stride = 0;
  BoxRadii radii;  // in mask pixels
  std::vector<std::uint8_t> pixels;  // the blurred mask, width x height
  int fullStride = 0;
  std::vector<std::uint8_t> full;  // the mask brought back to device pixels (area), what DrawGlow paints through
};

// The glow of one glyph drawn with its origin at device pixel (0, 0): its ink box `ink` (device pixels relative to
// the origin), blurred with `sigma` device pixels. Null for a glyph without ink. Glows are the same wherever a glyph
// lands, since glyphs are placed on whole pixels, so fonts keep them for reuse.
std::shared_ptr<const GlowMask> MakeGlyphGlow(cairo_scaled_font_t* font, unsigned long glyph, const Bounds& ink,
                                              float sigma);

// Paints the current Cairo source through the mask, moved by (dx, dy) device pixels.
void DrawGlow(cairo_t* cr, const GlowMask& mask, int dx, int dy);

}  // namespace vg::detail
