// Letter-spaced, fitted and shortened text.
#include <algorithm>

#include "editor/primitives.h"
#include "vg/context.h"

namespace korvelin {

namespace {

constexpr std::string_view kEllipsis = "...";

}  // namespace

std::size_t GlyphLength(std::string_view text, std::size_t pos) {
  const auto c = static_cast<unsigned char>(text[pos]);
  std::size_t n = 4;
  if (c < 0x80u)
    n = 1;
  else if ((c & 0xE0u) == 0xC0u)
    n = 2;
  else if ((c & 0xF0u) == 0xE0u)
    n = 3;
  // A glyph cut short by the end of the text is measured and drawn as far as it goes.
  return std::min(n, text.size() - pos);
}

float SpacedTextWidth(vg::Context& vg, std::string_view text, float spacing) {
  float sum = 0.0f;
  int n = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = GlyphLength(text, i);
    sum += vg.TextAdvance(text.substr(i, len));
    ++n;
    i += len;
  }
  return n >= 2 ? sum + static_cast<float>(n - 1) * spacing : sum;
}

float DrawSpacedText(vg::Context& vg, float x, float y, std::string_view text, float spacing, int align) {
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  const float w = SpacedTextWidth(vg, text, spacing);
  if (align == 1)
    x -= w / 2.0f;
  else if (align == 2)
    x -= w;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = GlyphLength(text, i);
    const std::string_view glyph = text.substr(i, len);
    vg.Text(x, y, glyph);
    x += vg.TextAdvance(glyph) + spacing;
    i += len;
  }
  return w;
}

float DrawLabel(vg::Context& vg, float x, float y, std::string_view text, float size, vg::Color color, float spacing,
                int align, std::string_view font) {
  vg.FontFace(font);
  vg.FontSize(size);
  vg.FontBlur(0.0f);
  vg.FillColor(color);
  return DrawSpacedText(vg, x, y, text, spacing, align);
}

float FittedLabelSize(vg::Context& vg, std::string_view text, float size, float spacing, float maxWidth,
                      std::string_view font) {
  vg.FontFace(font);
  vg.FontSize(size);
  const float w = SpacedTextWidth(vg, text, spacing);
  return maxWidth > 0.0f && maxWidth < w ? size * maxWidth / w : size;
}

float DrawLabelFit(vg::Context& vg, float x, float y, std::string_view text, float size, vg::Color color, float spacing,
                   float maxWidth, int align, std::string_view font) {
  const float drawn = FittedLabelSize(vg, text, size, spacing, maxWidth, font);
  vg.FontFace(font);
  vg.FontSize(drawn);
  vg.FontBlur(0.0f);
  vg.FillColor(color);
  return DrawSpacedText(vg, x, y, text, spacing * drawn / size, align);
}

// Both shorten a text that is too wide to its longest prefix that fits with "..." behind it. The prefixes are
// measured in one pass over the text (vg::Context::FitPrefix), so a text of a million characters costs one
// measuring, not one per character removed.

std::string EllipsizeToWidth(vg::Context& vg, const std::string& text, float maxWidth) {
  const vg::Context::PrefixFit fit = vg.FitPrefix(text, kEllipsis, maxWidth, 0);
  if (fit.advance <= maxWidth) return text;
  if (fit.prefixBytes == std::string_view::npos) return {};
  return text.substr(0, fit.prefixBytes) + std::string(kEllipsis);
}

FittedText FitTextLayout(vg::Context& vg, float maxWidth, const std::string& text, float size, float minSize) {
  FittedText out{size, text};
  vg.FontSize(size);
  const float width = vg.TextAdvance(text);
  if (width <= maxWidth) return out;
  out.size = std::max(size * maxWidth / width, minSize);
  vg.FontSize(out.size);
  // A text of one byte stays as it is. Otherwise the prefixes are tried down to the first character when it is one
  // byte, down to none when it is longer; if none fits, that shortest one is kept without "...".
  if (text.size() <= 1) return out;
  const std::size_t shortest = static_cast<unsigned char>(text[0]) < 0x80u ? 1 : 0;
  const vg::Context::PrefixFit fit = vg.FitPrefix(text, kEllipsis, maxWidth, shortest);
  if (fit.advance <= maxWidth) return out;
  if (fit.prefixBytes == std::string_view::npos) {
    out.text.resize(shortest);
  } else {
    out.text.resize(fit.prefixBytes);
    out.text += kEllipsis;
  }
  return out;
}

float FitText(vg::Context& vg, float x, float y, float maxWidth, const std::string& text, float size, float minSize) {
  const FittedText fitted = FitTextLayout(vg, maxWidth, text, size, minSize);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  vg.Text(x, y, fitted.text);
  return fitted.size;
}

}  // namespace korvelin
