#include "text_layout.h"

#include <algorithm>
#include <limits>

#include "utf8.h"

namespace vg::detail {
namespace {

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\v' || c == U'\f' || c == 0x00A0; }
bool IsNewline(char32_t c) { return c == U'\n' || c == U'\r' || c == 0x0085 || c == 0x2028 || c == 0x2029; }

// Scripts written without blanks between words may break after any character.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Walks a text character by character with pen positions.
class Cursor {
 public:
  Cursor(Font& font, std::string_view text) : font_(font), text_(text) {}

  bool Next() {
    if (pos_ >= text_.size()) return false;
    start_ = pos_;
    cp_ = DecodeUtf8(text_, pos_);
    const std::uint32_t glyph = font_.GlyphIndex(cp_);
    if (hasPrevious_) pen_ += font_.Kerning(previous_, glyph);
    const GlyphMetrics& m = font_.Glyph(glyph);
    x_ = pen_;
    advance_ = m.advance;
    inkMin_ = pen_ + m.xMin;
    inkMax_ = pen_ + m.xMax;
    hasInk_ = m.xMax > m.xMin;
    pen_ += m.advance;
    previous_ = glyph;
    hasPrevious_ = true;
    return true;
  }

  // Continues from byte `pos` (a character boundary) with no kerning against what came before.
  void Seek(std::size_t pos) {
    pos_ = pos;
    hasPrevious_ = false;
  }

  char32_t Char() const { return cp_; }
  std::size_t Start() const { return start_; }  // byte offset of the character
  std::size_t End() const { return pos_; }      // byte offset after it
  float X() const { return x_; }
  float Right() const { return x_ + advance_; }
  bool HasInk() const { return hasInk_; }
  float InkMin() const { return inkMin_; }
  float InkMax() const { return inkMax_; }

 private:
  Font& font_;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t start_ = 0;
  char32_t cp_ = 0;
  float pen_ = 0.0f;
  float x_ = 0.0f;
  float advance_ = 0.0f;
  float inkMin_ = 0.0f;
  float inkMax_ = 0.0f;
  bool hasInk_ = false;
  std::uint32_t previous_ = 0;
  bool hasPrevious_ = false;
};

}  // namespace

float LayoutGlyphs(Font& font, std::string_view text, std::vector<PlacedGlyph>& out) {
  out.clear();
  std::size_t pos = 0;
  float pen = 0.0f;
  std::uint32_t previous = 0;
  bool hasPrevious = false;
  while (pos < text.size()) {
    const std::uint32_t glyph = font.GlyphIndex(DecodeUtf8(text, pos));
    if (hasPrevious) pen += font.Kerning(previous, glyph);
    out.push_back({glyph, pen});
    pen += font.Glyph(glyph).advance;
    previous = glyph;
    hasPrevious = true;
  }
  return pen;
}

float MeasureText(Font& font, std::string_view text, float* inkMin, float* inkMax) {
  Cursor c(font, text);
  float lo = std::numeric_limits<float>::max();
  float hi = std::numeric_limits<float>::lowest();
  float end = 0.0f;
  while (c.Next()) {
    if (c.HasInk()) {
      lo = std::min(lo, c.InkMin());
      hi = std::max(hi, c.InkMax());
    }
    end = c.Right();
  }
  if (lo > hi) lo = hi = 0.0f;
  if (inkMin != nullptr) *inkMin = lo;
  if (inkMax != nullptr) *inkMax = hi;
  return end;
}

PrefixFit FitPrefix(Font& font, std::string_view text, std::string_view suffix, float unit, float maxWidth,
                    std::size_t minChars) {
  // The suffix's glyphs with the kerning inside it. Each prefix adds them from where it ends, with the same float
  // operations as MeasureText on the joined text, so the comparison comes out exactly as measuring it would.
  struct SuffixGlyph {
    std::uint32_t glyph;
    float advance;
    float kernBefore;  // against the suffix glyph before it; the first one's depends on the prefix
  };
  std::vector<SuffixGlyph> tail;
  for (std::size_t pos = 0; pos < suffix.size();) {
    const std::uint32_t glyph = font.GlyphIndex(DecodeUtf8(suffix, pos));
    const float kern = tail.empty() ? 0.0f : font.Kerning(tail.back().glyph, glyph);
    tail.push_back({glyph, font.Glyph(glyph).advance, kern});
  }
  auto fitsWithSuffix = [&](float pen, bool hasPrevious, std::uint32_t previous) {
    float right = pen;
    for (std::size_t i = 0; i < tail.size(); ++i) {
      if (i > 0) {
        pen += tail[i].kernBefore;
      } else if (hasPrevious) {
        pen += font.Kerning(previous, tail[0].glyph);
      }
      right = pen + tail[i].advance;
      pen = right;
    }
    return right * unit <= maxWidth;
  };

  PrefixFit fit;
  std::size_t pos = 0;
  std::size_t chars = 0;
  float pen = 0.0f;
  std::uint32_t previous = 0;
  bool hasPrevious = false;
  while (true) {
    // The prefix of `chars` characters ends at `pos`; the whole text is no candidate.
    if (pos < text.size() && chars >= minChars && fitsWithSuffix(pen, hasPrevious, previous)) fit.prefixBytes = pos;
    if (pos >= text.size()) break;
    const std::uint32_t glyph = font.GlyphIndex(DecodeUtf8(text, pos));
    if (hasPrevious) pen += font.Kerning(previous, glyph);
    pen = pen + font.Glyph(glyph).advance;
    previous = glyph;
    hasPrevious = true;
    ++chars;
  }
  fit.advance = pen;
  return fit;
}

std::size_t CharacterPositions(Font& font, std::string_view text, std::span<GlyphPosition> out) {
  Cursor c(font, text);
  std::size_t count = 0;
  while (count < out.size() && c.Next()) {
    out[count++] = {c.Start(), c.X(), c.HasInk() ? c.InkMin() : c.X(), c.HasInk() ? c.InkMax() : c.Right()};
  }
  return count;
}

std::size_t BreakLines(Font& font, std::string_view text, float maxWidth, std::span<TextRow> rows) {
  if (rows.empty()) return 0;
  std::size_t count = 0;
  Cursor c(font, text);
  bool more = c.Next();

  while (more && count < rows.size()) {
    // Blanks at the start of a row are not part of it.
    while (more && IsBlank(c.Char())) more = c.Next();
    if (!more) break;
    TextRow row;
    if (IsNewline(c.Char())) {
      // An empty line. "\r\n" counts as one break.
      const bool crlf = c.Char() == U'\r';
      row.start = row.end = c.Start();
      more = c.Next();
      if (crlf && more && c.Char() == U'\n') more = c.Next();
      row.next = more ? c.Start() : text.size();
      rows[count++] = row;
      continue;
    }

    const float rowX = c.X();
    row.start = c.Start();
    // The row so far: its last character with ink, and the last place it may break (after a word, before the next).
    std::size_t end = c.End();
    float right = c.Right();
    float inkMin = c.HasInk() ? c.InkMin() : c.X();
    float inkMax = c.HasInk() ? c.InkMax() : c.X();
    std::size_t breakEnd = 0;
    std::size_t breakNext = 0;
    float breakRight = 0.0f;
    float breakInkMax = 0.0f;
    bool haveBreak = false;
    bool previousBlank = false;
    bool previousAnywhere = BreaksAnywhere(c.Char());
    bool finished = false;

    while (true) {
      more = c.Next();
      if (!more) {
        row.next = text.size();
        break;
      }
      const char32_t ch = c.Char();
      if (IsNewline(ch)) {
        const bool crlf = ch == U'\r';
        more = c.Next();
        if (crlf && more && c.Char() == U'\n') more = c.Next();
        row.next = more ? c.Start() : text.size();
        break;
      }
      if (IsBlank(ch)) {
        previousBlank = true;
        continue;
      }
      const bool anywhere = BreaksAnywhere(ch);
      if (previousBlank || anywhere || previousAnywhere) {
        // A break may fall before this character.
        haveBreak = true;
        breakEnd = end;
        breakNext = c.Start();
        breakRight = right;
        breakInkMax = inkMax;
      }
      previousBlank = false;
      previousAnywhere = anywhere;
      if (c.Right() - rowX > maxWidth) {
        if (haveBreak) {
          end = breakEnd;
          right = breakRight;
          inkMax = breakInkMax;
          row.next = breakNext;
        } else {
          // One word wider than the row: cut it before this character.
          row.next = c.Start();
        }
        finished = true;
        break;
      }
      end = c.End();
      right = c.Right();
      if (c.HasInk()) {
        inkMin = std::min(inkMin, c.InkMin());
        inkMax = std::max(inkMax, c.InkMax());
      }
    }

    row.end = end;
    row.width = right - rowX;
    row.minX = inkMin - rowX;
    row.maxX = inkMax - rowX;
    rows[count++] = row;
    if (finished) {
      c.Seek(row.next);
      more = c.Next();
    }
  }
  return count;
}

}  // namespace vg::detail
