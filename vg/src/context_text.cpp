// The text half of vg::Context: fonts, measuring, drawing (crisp or blurred into a glow) and line breaking.

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "blur.h"
#include "context_impl.h"
#include "vg/context.h"

namespace vg {
namespace {

constexpr double kSmallestEm = 0.25;  // device pixels; smaller text is invisible and not drawn

// Horizontal start of a text `width` wide placed at x.
float AlignedX(int align, float x, float width) {
  if ((align & kAlignCenter) != 0) return x - width * 0.5f;
  if ((align & kAlignRight) != 0) return x - width;
  return x;
}

// The baseline for a text placed at y.
float BaselineY(int align, float y, const detail::Font& font, float size) {
  const float ascender = font.Ascender() / font.Height() * size;
  const float descender = font.Descender() / font.Height() * size;
  if ((align & kAlignTop) != 0) return y + ascender;
  if ((align & kAlignMiddle) != 0) return y + (ascender + descender) * 0.5f;
  if ((align & kAlignBottom) != 0) return y + descender;
  return y;
}

}  // namespace

detail::Font* Context::Impl::CurrentFont() {
  const int id = Current().font;
  if (id < 0 || static_cast<std::size_t>(id) >= fonts.size()) return nullptr;
  return fonts[static_cast<std::size_t>(id)].get();
}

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

float Context::Text(float x, float y, std::string_view text) {
  Impl& m = *impl_;
  detail::Font* font = m.CurrentFont();
  const Impl::State& s = m.Current();
  if (font == nullptr || text.empty()) return x;
  const float unit = s.fontSize / font->Height();  // user units per font unit
  const float width = detail::LayoutGlyphs(*font, text, m.placed) * unit;
  const float startX = AlignedX(s.align, x, width);
  const float end = startX + width;
  if (m.cr == nullptr || !(s.fontSize > 0.0f) || s.alpha <= 0.0f) return end;
  const detail::PixelRect limit = m.Limit();
  if (limit.Empty()) return end;

  const Transform d = m.ToDevice();
  const float deviceUnit = unit * m.AverageScale() * m.ratio;  // device pixels per font unit
  const double em = static_cast<double>(deviceUnit) * font->UnitsPerEm();
  if (em < kSmallestEm || !std::isfinite(em)) return end;
  cairo_scaled_font_t* scaled = font->ScaledFont(em);

  const float baseline = BaselineY(s.align, y, *font, s.fontSize) * d.sy + d.ty;
  std::vector<cairo_glyph_t> glyphs(m.placed.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    glyphs[i].index = m.placed[i].glyph;
    glyphs[i].x = (startX + m.placed[i].x * unit) * d.sx + d.tx;
    glyphs[i].y = baseline;
  }
  const int count = static_cast<int>(glyphs.size());

  cairo_save(m.cr);
  m.ClipToScissor();
  detail::SetSource(m.cr, s.fill, d, s.alpha);
  const float blur = s.fontBlur * m.AverageScale() * m.ratio;
  if (!(blur > 0.0f)) {
    cairo_set_scaled_font(m.cr, scaled);
    cairo_show_glyphs(m.cr, glyphs.data(), count);
    cairo_restore(m.cr);
    return end;
  }

  // The glow: the glyphs' coverage rendered into an alpha mask, blurred, then painted through with the fill.
  const detail::BoxRadii radii = detail::BoxRadiiForSigma(detail::GlowSigma(blur));
  const int pad = radii.Total() + 2;
  float inkX0 = 1e30f, inkY0 = 1e30f, inkX1 = -1e30f, inkY1 = -1e30f;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const detail::GlyphMetrics& g = font->Glyph(m.placed[i].glyph);
    if (!(g.xMax > g.xMin)) continue;
    const auto gx = static_cast<float>(glyphs[i].x);
    inkX0 = std::min(inkX0, gx + g.xMin * deviceUnit);
    inkX1 = std::max(inkX1, gx + g.xMax * deviceUnit);
    inkY0 = std::min(inkY0, baseline - g.yMax * deviceUnit);
    inkY1 = std::max(inkY1, baseline - g.yMin * deviceUnit);
  }
  detail::PixelRect area{static_cast<int>(std::floor(inkX0)) - pad, static_cast<int>(std::floor(inkY0)) - pad,
                         static_cast<int>(std::ceil(inkX1)) + pad, static_cast<int>(std::ceil(inkY1)) + pad};
  area = detail::Intersect(area, {limit.x0 - pad, limit.y0 - pad, limit.x1 + pad, limit.y1 + pad});
  if (inkX0 > inkX1 || area.Empty()) {
    cairo_restore(m.cr);
    return end;
  }
  const int w = area.x1 - area.x0;
  const int h = area.y1 - area.y0;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, w);
  m.mask.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0);
  cairo_surface_t* maskSurface = cairo_image_surface_create_for_data(m.mask.data(), CAIRO_FORMAT_A8, w, h, stride);
  cairo_t* mcr = cairo_create(maskSurface);
  for (cairo_glyph_t& g : glyphs) {
    g.x -= area.x0;
    g.y -= area.y0;
  }
  cairo_set_scaled_font(mcr, scaled);
  cairo_show_glyphs(mcr, glyphs.data(), count);
  cairo_destroy(mcr);
  cairo_surface_flush(maskSurface);
  detail::BoxBlurA8(m.mask.data(), w, h, stride, radii, m.blurScratch);
  cairo_surface_mark_dirty(maskSurface);
  cairo_mask_surface(m.cr, maskSurface, area.x0, area.y0);
  cairo_restore(m.cr);
  cairo_surface_destroy(maskSurface);
  return end;
}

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

float Context::TextAdvance(std::string_view text) {
  detail::Font* font = impl_->CurrentFont();
  if (font == nullptr) return 0.0f;
  return detail::MeasureText(*font, text, nullptr, nullptr) * (impl_->Current().fontSize / font->Height());
}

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
  if (font == nullptr || !(size > 0.0f)) return 0;
  const float unit = size / font->Height();
  const std::size_t count = detail::BreakLines(*font, text, breakRowWidth / unit, rows);
  for (std::size_t i = 0; i < count; ++i) {
    rows[i].width *= unit;
    rows[i].minX *= unit;
    rows[i].maxX *= unit;
  }
  return count;
}

}  // namespace vg
