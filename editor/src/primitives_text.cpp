// Letter-spaced, fitted and shortened text.
#include <algorithm>

#include "editor/primitives.h"
#include "vg/context.h"

namespace korvelin {

namespace {

// The length of the last character of a non-empty text: its trailing continuation bytes and the byte before them.
std::size_t LastCharStart(const std::string& s) {
  std::size_t i = s.size();
  while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0u) == 0x80u) --i;
  return i > 0 ? i - 1 : 0;
}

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

std::string EllipsizeToWidth(vg::Context& vg, const std::string& text, float maxWidth) {
  if (vg.TextAdvance(text) <= maxWidth) return text;
  std::string copy = text;
  for (;;) {
    if (copy.empty()) return {};
    copy.erase(LastCharStart(copy));
    std::string candidate = copy;
    candidate += kEllipsis;
    if (vg.TextAdvance(candidate) <= maxWidth) return candidate;
  }
}

FittedText FitTextLayout(vg::Context& vg, float maxWidth, const std::string& text, float size, float minSize) {
  FittedText out{size, text};
  vg.FontSize(size);
  float width = vg.TextAdvance(text);
  if (width > maxWidth) {
    out.size = std::max(size * maxWidth / width, minSize);
    vg.FontSize(out.size);
    width = vg.TextAdvance(text);
  }
  while (width > maxWidth && out.text.size() > 1) {
    out.text.erase(LastCharStart(out.text));
    std::string candidate = out.text;
    candidate += kEllipsis;
    width = vg.TextAdvance(candidate);
    if (width <= maxWidth) {
      out.text = std::move(candidate);
      break;
    }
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
