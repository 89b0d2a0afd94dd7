// The text half of vg::Context: fonts, measuring, drawing (crisp or blurred into a glow) and line breaking.

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "blur.h"
#include "glow.h"
#include "context_impl.h"
#include "vg/context.h"

namespace vg {
namespace {

constexpr double kSmallestEm = 0.25;  // device pixels; smaller text is invisible and not drawn

// Horizontal start of a text `width` wide placed at x.
float AlignedX(int align, float x, float width) {
  // Center wins when both it and Right are set. Without either, x is the left edge.
  if ((align & kAlignCenter) != 0) return x - width * 0.5f;
  if ((align & kAlignRight) != 0) return x - width;
  return x;
}

// The baseline for a text placed at y.
float BaselineY(int align, float y, const detail::Font& font, float size) {
  // Font metrics are divided by Height and then scaled. With ascender 0.8 and descender -0.2 of
  // Height at size 20: Top gives y + 16, Middle gives y + 6, Bottom gives y - 4.
  const float ascender = font.Ascender() / font.Height() * size;
  const float descender = font.Descender() / font.Height() * size;
  if ((align & kAlignTop) != 0) return y + ascender;
  if ((align & kAlignMiddle) != 0) return y + (ascender + descender) * 0.5f;
  if ((align & kAlignBottom) != 0) return y + descender;
  return y;
}

}  // namespace

// State starts with font 0, so with no fonts loaded this returns null.
detail::Font* Context::Impl::CurrentFont() {
  const int id = Current().font;
  if (id < 0 || static_cast<std::size_t>(id) >= fonts.size()) return nullptr;
  return fonts[static_cast<std::size_t>(id)].get();
}

// Rejects an empty name or one already used. An id is an index into fonts, which are only ever
// appended, so ids stay valid.
int Context::CreateFontMem(std::string_view name, std::span<const std::uint8_t> bytes) {
  if (name.empty() || FindFont(name) >= 0) return -1;
  auto font = detail::Font::Create(impl_->freeType, name, bytes);
  if (!font) return -1;
  impl_->fonts.push_back(std::move(font));
  return static_cast<int>(impl_->fonts.size()) - 1;
}

int Context::FindFont(std::string_view name) const {
  for (std::size_t i = 0; i < impl_->fonts.size(); ++i) {
    if (impl_->fonts[i]->Name() == name) return static_cast<int>(i);
  }
  return -1;
}

void Context::FontFace(std::string_view name) {
  const int id = FindFont(name);
  if (id >= 0) impl_->Current().font = id;
}

void Context::FontFaceId(int font) {
  if (font >= 0 && static_cast<std::size_t>(font) < impl_->fonts.size()) impl_->Current().font = font;
}

void Context::FontSize(float size) { impl_->Current().fontSize = size; }
void Context::FontBlur(float blur) { impl_->Current().fontBlur = std::max(0.0f, blur); }
void Context::TextAlign(int align) { impl_->Current().align = align; }
void Context::TextLineHeight(float factor) { impl_->Current().lineHeight = factor; }

// Layout runs even outside a frame, so the end x can be used for measuring. With no font or an
// empty text it returns x.
float Context::Text(float x, float y, std::string_view text) {
  Impl& m = *impl_;
  detail::Font* font = m.CurrentFont();
  const Impl::State& s = m.Current();
  if (font == nullptr || text.empty()) return x;
  // fontSize spans Height() font units: Height 1000 at size 16 gives 0.016.
  const float unit = s.fontSize / font->Height();  // user units per font unit
  const float width = detail::LayoutGlyphs(*font, text, m.placed) * unit;
  const float startX = AlignedX(s.align, x, width);
  const float end = startX + width;
  if (!m.InFrame() || !(s.fontSize > 0.0f) || !(s.alpha > 0.0f)) return end;
  const detail::PixelRect limit = m.Limit();
  if (limit.Empty()) return end;

  const Transform d = m.ToDevice();
  const float deviceUnit = unit * m.AverageScale() * m.ratio;  // device pixels per font unit
  const double em = static_cast<double>(deviceUnit) * font->UnitsPerEm();
  // Text whose em is under a quarter of a device pixel, or not finite, records nothing but still
  // returns its end.
  if (em < kSmallestEm || !std::isfinite(em)) return end;

  // Device positions and the ink box of the glyphs.
  const float baseline = BaselineY(s.align, y, *font, s.fontSize) * d.sy + d.ty;
  // A glyph without ink never updates these extremes, so if no glyph has ink minX stays above
  // maxX.
  Bounds ink{1e30f, 1e30f, -1e30f, -1e30f};
  for (const detail::PlacedGlyph& p : m.placed) {
    const detail::GlyphMetrics& g = font->Glyph(p.glyph);
    if (!(g.xMax > g.xMin)) continue;
    // x uses only sx and tx, and the baseline only sy and ty, because the transform has no
    // rotation.
    const float gx = (startX + p.x * unit) * d.sx + d.tx;
    ink.minX = std::min(ink.minX, gx + g.xMin * deviceUnit);
    ink.maxX = std::max(ink.maxX, gx + g.xMax * deviceUnit);
    // Font y grows upwards and device y downwards, so yMax gives the top edge.
    ink.minY = std::min(ink.minY, baseline - g.yMax * deviceUnit);
    ink.maxY = std::max(ink.maxY, baseline - g.yMin * deviceUnit);
  }
  if (ink.minX > ink.maxX) return end;  // blanks only

  Bounds scissorStorage;
  const Bounds* scissor = m.DeviceScissor(scissorStorage);
  const float blur = s.fontBlur * m.AverageScale() * m.ratio;
  detail::GlyphRun* run = nullptr;
  // Blurred text records only its glow and no crisp glyphs. Its bounds come from the mask areas,
  // which reach past the ink box.
  if (blur > 0.0f) {
    // The glow: each glyph's blurred coverage (kept by the font for reuse), placed where Cairo would place the
    // glyph, on whole pixels.
    const float sigma = detail::GlowSigma(blur);
    std::vector<detail::GlowPlacement>& glows = m.glows;
    glows.clear();
    detail::PixelRect reach{0, 0, 0, 0};
    for (const detail::PlacedGlyph& p : m.placed) {
      auto mask = font->GlyphGlow(p.glyph, em, sigma);
      if (!mask) continue;
      // Pen positions are rounded to whole pixels so each mask lands on the pixel grid.
      const int gx = static_cast<int>(std::lround((startX + p.x * unit) * d.sx + d.tx));
      const int gy = static_cast<int>(std::lround(baseline));
      const detail::PixelRect area{mask->area.x0 + gx, mask->area.y0 + gy, mask->area.x1 + gx, mask->area.y1 + gy};
      reach = glows.empty() ? area
                            : detail::PixelRect{std::min(reach.x0, area.x0), std::min(reach.y0, area.y0),
                                                std::max(reach.x1, area.x1), std::max(reach.y1, area.y1)};
      glows.push_back({std::move(mask), gx, gy});
    }
    const detail::PixelRect bounds = detail::Intersect(reach, limit);
    if (glows.empty() || bounds.Empty()) return end;
    run = &m.list.AddGlyphs(bounds, scissor, font->ScaledFont(em), {s.fill, d, s.alpha}, true);
    run->glows.insert(run->glows.end(), glows.begin(), glows.end());
    glows.clear();
    return end;
  }
  // Antialiasing may reach a pixel past the ink box.
  const Bounds grown{ink.minX - 1.0f, ink.minY - 1.0f, ink.maxX + 1.0f, ink.maxY + 1.0f};
  const detail::PixelRect bounds = detail::Intersect(detail::OuterPixels(grown), limit);
  if (bounds.Empty()) return end;
  run = &m.list.AddGlyphs(bounds, scissor, font->ScaledFont(em), {s.fill, d, s.alpha}, false);
  // New glyphs are appended after any the run already holds.
  const std::size_t base = run->glyphs.size();
  run->glyphs.resize(base + m.placed.size());
  for (std::size_t i = 0; i < m.placed.size(); ++i) {
    cairo_glyph_t& g = run->glyphs[base + i];
    g.index = m.placed[i].glyph;
    g.x = (startX + m.placed[i].x * unit) * d.sx + d.tx;
    g.y = baseline;
  }
  return end;
}

// Without a font the bounds are a point at (x, y) and the width is 0. Horizontally the bounds span
// both the pen span and the ink. Vertically they come from the font's ascender and descender, not
// from the ink.
float Context::TextBounds(float x, float y, std::string_view text, Bounds* bounds) {
  detail::Font* font = impl_->CurrentFont();
  const Impl::State& s = impl_->Current();
  if (font == nullptr) {
    if (bounds != nullptr) *bounds = {x, y, x, y};
    return 0.0f;
  }
  const float unit = s.fontSize / font->Height();
  float inkMin = 0.0f;
  float inkMax = 0.0f;
  const float width = detail::MeasureText(*font, text, &inkMin, &inkMax) * unit;
  if (bounds != nullptr) {
    const float startX = AlignedX(s.align, x, width);
    const float baseline = BaselineY(s.align, y, *font, s.fontSize);
    bounds->minX = std::min(startX, startX + inkMin * unit);
    bounds->maxX = std::max(startX, startX + inkMax * unit);
    bounds->minY = baseline - font->Ascender() * unit;
    bounds->maxY = baseline - font->Descender() * unit;
  }
  return width;
}

// Ignores alignment and the transform: it is the advance in user units.
float Context::TextAdvance(std::string_view text) {
  detail::Font* font = impl_->CurrentFont();
  if (font == nullptr) return 0.0f;
  return detail::MeasureText(*font, text, nullptr, nullptr) * (impl_->Current().fontSize / font->Height());
}

// Each position is shifted by the aligned start, so the offsets match where Text would place them.
std::size_t Context::TextGlyphPositions(float x, float y, std::string_view text, std::span<GlyphPosition> out) {
  (void)y;  // positions are horizontal; y is taken for symmetry with Text
  detail::Font* font = impl_->CurrentFont();
  if (font == nullptr || out.empty()) return 0;
  const Impl::State& s = impl_->Current();
  const float unit = s.fontSize / font->Height();
  const float startX = AlignedX(s.align, x, detail::MeasureText(*font, text, nullptr, nullptr) * unit);
  const std::size_t count = detail::CharacterPositions(*font, text, out);
  for (std::size_t i = 0; i < count; ++i) {
    out[i].x = startX + out[i].x * unit;
    out[i].minX = startX + out[i].minX * unit;
    out[i].maxX = startX + out[i].maxX * unit;
  }
  return count;
}

Context::PrefixFit Context::FitPrefix(std::string_view text, std::string_view suffix, float maxWidth,
                                      std::size_t minChars) {
  detail::Font* font = impl_->CurrentFont();
  if (font == nullptr) return {};
  const float unit = impl_->Current().fontSize / font->Height();
  // Both the suffix and maxWidth are measured through unit, and the advance is converted back to
  // user units.
  const detail::PrefixFit fit = detail::FitPrefix(*font, text, suffix, unit, maxWidth, minChars);
  return {fit.advance * unit, fit.prefixBytes};
}

// Returns zeroed metrics without a valid font. Height 1000, gap 200, size 16 and factor 1.5 give a
// lineHeight of 1200 * 0.016 * 1.5 = 28.8.
vg::TextMetrics Context::TextMetrics() const {
  const int id = impl_->Current().font;
  if (id < 0 || static_cast<std::size_t>(id) >= impl_->fonts.size()) return {};
  const detail::Font& font = *impl_->fonts[static_cast<std::size_t>(id)];
  const Impl::State& s = impl_->Current();
  const float unit = s.fontSize / font.Height();
  return {font.Ascender() * unit, font.Descender() * unit, (font.Height() + font.LineGap()) * unit * s.lineHeight};
}

std::size_t Context::TextBreakLines(std::string_view text, float breakRowWidth, std::span<TextRow> rows) {
  detail::Font* font = impl_->CurrentFont();
  const float size = impl_->Current().fontSize;
  // A size of zero or less would make the division below meaningless, so it yields no rows.
  if (font == nullptr || !(size > 0.0f)) return 0;
  const float unit = size / font->Height();
  // The row width is converted into font units for breaking, and the results are scaled back to
  // user units.
  const std::size_t count = detail::BreakLines(*font, text, breakRowWidth / unit, rows);
  for (std::size_t i = 0; i < count; ++i) {
    rows[i].width *= unit;
    rows[i].minX *= unit;
    rows[i].maxX *= unit;
  }
  return count;
}

}  // namespace vg
