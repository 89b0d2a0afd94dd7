/*
 * Builds and draws blurred glyph masks for glowing text. MakeGlyphGlow renders one glyph into a
 * device-resolution A8 buffer padded for the blur, then averages it down by a factor that grows
 * with sigma, blurs that smaller mask, and for factors above 1 scales the result back up
 * bilinearly into the device buffer. Only that device-resolution buffer is kept. DrawGlow then
 * paints the current Cairo source through it at a whole-pixel offset.
 */
#include "glow.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace vg::detail {
namespace {

// Mask pixels a blur of this many pixels should keep at least; wider blurs are computed on a coarser mask.
constexpr float kSigmaPerMaskPixel = 2.5f;
constexpr int kMaxFactor = 8;

int CeilToMultiple(int value, int factor) { return (value + factor - 1) / factor * factor; }

}  // namespace

std::shared_ptr<const GlowMask> MakeGlyphGlow(cairo_scaled_font_t* font, unsigned long glyph, const Bounds& ink,
                                              float sigma) {
  // The negated comparisons also reject NaN ink bounds and sigma.
  if (!(ink.maxX > ink.minX) || !(ink.maxY > ink.minY) || !(sigma > 0.0f)) return nullptr;
  auto result = std::make_shared<GlowMask>();
  GlowMask& mask = *result;
  // The factor is the truncated sigma over 2.5, kept within 1 to 8. For example sigma 6 gives 2.4,
  // so factor 2, and the mask is blurred with sigma 3.
  mask.factor = std::clamp(static_cast<int>(sigma / kSigmaPerMaskPixel), 1, kMaxFactor);
  mask.radii = BoxRadiiForSigma(sigma / static_cast<float>(mask.factor));
  // The padding leaves room for the blur's spread beyond the ink and is counted in device pixels,
  // hence the multiply by the factor.
  const int pad = (mask.radii.Total() + 2) * mask.factor;
  PixelRect area{ToPixel(std::floor(ink.minX)) - pad, ToPixel(std::floor(ink.minY)) - pad,
                 ToPixel(std::ceil(ink.maxX)) + pad, ToPixel(std::ceil(ink.maxY)) + pad};
  // Width and height are rounded up to a multiple of the factor, so each mask pixel averages a
  // whole block.
  area.x1 = area.x0 + CeilToMultiple(area.x1 - area.x0, mask.factor);
  area.y1 = area.y0 + CeilToMultiple(area.y1 - area.y0, mask.factor);
  mask.area = area;
  mask.width = (area.x1 - area.x0) / mask.factor;
  mask.height = (area.y1 - area.y0) / mask.factor;
  mask.stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, mask.width);

  // The glyph's coverage at device resolution.
  const int fullWidth = area.x1 - area.x0;
  const int fullHeight = area.y1 - area.y0;
  const int fullStride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, fullWidth);
  std::vector<std::uint8_t>& full = mask.full;
  mask.fullStride = fullStride;
  full.assign(static_cast<std::size_t>(fullStride) * static_cast<std::size_t>(fullHeight), 0);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(full.data(), CAIRO_FORMAT_A8, fullWidth, fullHeight, fullStride);
  cairo_t* cr = cairo_create(surface);
  cairo_set_scaled_font(cr, font);
  // Placing the glyph origin at minus the area's corner puts the area's top-left device pixel at
  // buffer pixel (0,0).
  const cairo_glyph_t placed{glyph, -static_cast<double>(area.x0), -static_cast<double>(area.y0)};
  cairo_show_glyphs(cr, &placed, 1);
  cairo_destroy(cr);
  // Finishing flushes the drawing into `full` before the buffer is read.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);

  // Shrink by averaging factor x factor blocks.
  const int f = mask.factor;
  mask.pixels.assign(static_cast<std::size_t>(mask.stride) * static_cast<std::size_t>(mask.height), 0);
  if (f == 1) {
    for (int y = 0; y < mask.height; ++y) {
      std::copy_n(full.data() + static_cast<std::ptrdiff_t>(y) * fullStride, mask.width,
                  mask.pixels.data() + static_cast<std::ptrdiff_t>(y) * mask.stride);
    }
  } else {
    std::vector<std::uint32_t> sums;
    const auto blockArea = static_cast<std::uint32_t>(f * f);
    for (int y = 0; y < mask.height; ++y) {
      sums.assign(static_cast<std::size_t>(mask.width), 0);
      for (int k = 0; k < f; ++k) {
        const std::uint8_t* row = full.data() + static_cast<std::ptrdiff_t>(y * f + k) * fullStride;
        for (int x = 0; x < mask.width; ++x) {
          std::uint32_t s = 0;
          for (int j = 0; j < f; ++j) s += row[x * f + j];
          sums[static_cast<std::size_t>(x)] += s;
        }
      }
      std::uint8_t* out = mask.pixels.data() + static_cast<std::ptrdiff_t>(y) * mask.stride;
      for (int x = 0; x < mask.width; ++x) {
        // Adding half the block area rounds the average to nearest instead of down.
        out[x] = static_cast<std::uint8_t>((sums[static_cast<std::size_t>(x)] + blockArea / 2) / blockArea);
      }
    }
  }
  std::vector<std::uint8_t> scratch;
  BoxBlurA8(mask.pixels.data(), mask.width, mask.height, mask.stride, mask.radii, scratch);
  if (f == 1) {
    for (int y = 0; y < mask.height; ++y) {
      std::copy_n(mask.pixels.data() + static_cast<std::ptrdiff_t>(y) * mask.stride, mask.width,
                  full.data() + static_cast<std::ptrdiff_t>(y) * fullStride);
    }
    // With factor 1 the blurred mask is copied back over the device buffer and the small one
    // freed.
    mask.pixels = {};
    return result;
  }
  // Back to device pixels by bilinear interpolation between mask pixel centres (Cairo's own scaled masks are slow),
  // rows first, then columns.
  struct Tap {
    int i0, i1;
    std::uint32_t w1;  // weight of i1 in 1/256
  };
  auto taps = [f](int length, int limit, std::vector<Tap>& out) {
    out.resize(static_cast<std::size_t>(length));
    for (int x = 0; x < length; ++x) {
      // This maps a device pixel centre into mask coordinates. With factor 2, x = 1 gives s =
      // 0.25, so i0 = 0, i1 = 1 and w1 = 64. At the edges both taps clamp to the same pixel.
      const float s = (static_cast<float>(x) + 0.5f) / static_cast<float>(f) - 0.5f;
      const float base = std::floor(s);
      const int i0 = std::clamp(static_cast<int>(base), 0, limit - 1);
      const int i1 = std::clamp(static_cast<int>(base) + 1, 0, limit - 1);
      out[static_cast<std::size_t>(x)] = {i0, i1, static_cast<std::uint32_t>(std::lround((s - base) * 256.0f))};
    }
  };
  std::vector<Tap> xTaps;
  std::vector<Tap> yTaps;
  std::vector<std::uint16_t> wide;  // mask rows widened to device columns, in 1/256
  taps(fullWidth, mask.width, xTaps);
  taps(fullHeight, mask.height, yTaps);
  wide.resize(static_cast<std::size_t>(fullWidth) * static_cast<std::size_t>(mask.height));
  for (int y = 0; y < mask.height; ++y) {
    const std::uint8_t* in = mask.pixels.data() + static_cast<std::ptrdiff_t>(y) * mask.stride;
    std::uint16_t* out = wide.data() + static_cast<std::ptrdiff_t>(y) * fullWidth;
    for (int x = 0; x < fullWidth; ++x) {
      const Tap& t = xTaps[static_cast<std::size_t>(x)];
      // Each value is at most 255 × 256 = 65280, so it fits in 16 bits.
      out[x] = static_cast<std::uint16_t>(in[t.i0] * (256u - t.w1) + in[t.i1] * t.w1);
    }
  }
  for (int y = 0; y < fullHeight; ++y) {
    const Tap& t = yTaps[static_cast<std::size_t>(y)];
    const std::uint16_t* a = wide.data() + static_cast<std::ptrdiff_t>(t.i0) * fullWidth;
    const std::uint16_t* b = wide.data() + static_cast<std::ptrdiff_t>(t.i1) * fullWidth;
    std::uint8_t* out = full.data() + static_cast<std::ptrdiff_t>(y) * fullStride;
    for (int x = 0; x < fullWidth; ++x) {
      // The second pass multiplies by another 256, so shifting by 16 with half added rounds back
      // to 0..255.
      out[x] = static_cast<std::uint8_t>((a[x] * (256u - t.w1) + b[x] * t.w1 + (1u << 15)) >> 16);
    }
  }
  mask.pixels = {};  // only the device-resolution mask is drawn from
  return result;
}

// `dx` and `dy` are whole device pixels where the glyph origin lands, so the mask lines up with
// device pixels.
void DrawGlow(cairo_t* cr, const GlowMask& mask, int dx, int dy) {
  // Cairo only reads the mask; the cast follows its interface.
  auto* data = const_cast<std::uint8_t*>(mask.full.data());
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      data, CAIRO_FORMAT_A8, mask.area.x1 - mask.area.x0, mask.area.y1 - mask.area.y0, mask.fullStride);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_matrix_t m;
  // The pattern matrix maps user space to the mask, so mask pixel 0 lands at device x area.x0 +
  // dx.
  cairo_matrix_init_translate(&m, -(mask.area.x0 + dx), -(mask.area.y0 + dy));
  cairo_pattern_set_matrix(pattern, &m);
  // Nearest filtering suffices because the mask is placed at whole pixels and never scaled.
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  // The mask is applied to whatever source is current on `cr`.
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(surface);
}

}  // namespace vg::detail
