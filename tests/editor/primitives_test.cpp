#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/primitives.h"
#include "editor_fixture.h"

namespace {

using editor_test::EditorFonts;
using korvelin::EllipsizeToWidth;
using korvelin::SpacedTextWidth;

class Primitives : public EditorFonts {
 protected:
  Primitives() {
    vg.FontFace("Saira");
    vg.FontSize(20.0f);
  }
};

// Whether the text ends on a whole UTF-8 sequence.
bool WholeUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

TEST_F(Primitives, SpacedWidthAddsSpacingBetweenGlyphsOnly) {
  const float a = vg.TextAdvance("A");
  const float e = vg.TextAdvance("é");
  EXPECT_EQ(SpacedTextWidth(vg, "", 5.0f), 0.0f);
  EXPECT_FLOAT_EQ(SpacedTextWidth(vg, "A", 5.0f), a);
  EXPECT_FLOAT_EQ(SpacedTextWidth(vg, "AA", 5.0f), 2 * a + 5.0f);
  // A two-byte letter is one glyph: one gap, not two.
  EXPECT_FLOAT_EQ(SpacedTextWidth(vg, "Aé", 3.0f), a + e + 3.0f);
  // Glyphs are measured alone: no kerning between them.
  EXPECT_FLOAT_EQ(SpacedTextWidth(vg, "AV", 0.0f), a + vg.TextAdvance("V"));
}

TEST_F(Primitives, GlyphCutShortAtTheEndIsNotReadPastIt) {
  const std::string text = "A\xE2\x82";  // a three-byte lead with one continuation left
  EXPECT_EQ(korvelin::GlyphLength(text, 1), 2u);
  EXPECT_GE(SpacedTextWidth(vg, text, 1.0f), vg.TextAdvance("A") + 1.0f);
  EXPECT_EQ(korvelin::GlyphLength(std::string_view("\xF0", 1), 0), 1u);
}

TEST_F(Primitives, DrawSpacedTextReturnsTheWidthInEveryAlignment) {
  vg::Image image(200, 50);
  vg.BeginFrame(image, 200, 50, 1.0f);
  for (int align = 0; align < 3; ++align) {
    EXPECT_FLOAT_EQ(korvelin::DrawSpacedText(vg, 100, 25, "SET", 2.0f, align), SpacedTextWidth(vg, "SET", 2.0f));
  }
  EXPECT_EQ(korvelin::DrawSpacedText(vg, 100, 25, "", 2.0f, 1), 0.0f);
  vg.EndFrame();
}

TEST_F(Primitives, CentredSpacedTextSitsOnBothSidesOfX) {
  vg::Image image(300, 60);
  image.Clear(vg::Rgb(0, 0, 0));
  vg.BeginFrame(image, 300, 60, 1.0f);
  const float w = korvelin::DrawLabel(vg, 150, 30, "IIIII", 30, vg::Rgb(255, 255, 255), 20.0f, 1, "Saira");
  vg.EndFrame();
  // The first and last strokes lie the same distance from the centre: the gap after the last glyph is not counted.
  int first = -1;
  int last = -1;
  for (int x = 0; x < 300; ++x) {
    if (image.PixelAt(x, 30).r > 128) {
      if (first < 0) first = x;
      last = x;
    }
  }
  ASSERT_GE(first, 0);
  EXPECT_NEAR(150 - first, last + 1 - 150, 2);
  EXPECT_NEAR(static_cast<float>(last + 1 - first), w, 6.0f);  // ink sits a little inside the advances
}

TEST_F(Primitives, LabelFitShrinksOnlyWhenWider) {
  vg.FontSize(20.0f);
  const float w = SpacedTextWidth(vg, "SETTINGS", 2.0f);
  struct Case {
    float maxWidth;
    float size;
  };
  const Case cases[] = {{0.0f, 20.0f}, {-5.0f, 20.0f}, {w, 20.0f}, {w * 2.0f, 20.0f}, {w / 2.0f, 10.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(korvelin::FittedLabelSize(vg, "SETTINGS", 20, 2, c.maxWidth, "Saira"), c.size) << c.maxWidth;
  }
  // Shrunk to half: drawn at half the size with half the spacing, so about half the width.
  vg::Image image(10, 10);
  vg.BeginFrame(image, 10, 10, 1.0f);
  const float drawn = korvelin::DrawLabelFit(vg, 0, 5, "SETTINGS", 20, vg::Rgb(255, 255, 255), 2, w / 2.0f, 0, "Saira");
  vg.EndFrame();
  EXPECT_NEAR(drawn, w / 2.0f, 0.01f * w);
}

TEST_F(Primitives, EllipsizeKeepsWholeCharacters) {
  const std::string text = "Caféé Ürün ąść 日本語";
  EXPECT_EQ(EllipsizeToWidth(vg, text, vg.TextAdvance(text)), text);
  const float dots = vg.TextAdvance("...");
  EXPECT_EQ(EllipsizeToWidth(vg, text, dots), "...");
  EXPECT_EQ(EllipsizeToWidth(vg, text, dots - 0.5f), "");
  EXPECT_EQ(EllipsizeToWidth(vg, "", -1.0f), "");
  // Every cut, wherever it falls, is the longest whole-character prefix that fits with "..." behind it.
  for (float maxWidth = dots; maxWidth < vg.TextAdvance(text); maxWidth += 1.0f) {
    const std::string out = EllipsizeToWidth(vg, text, maxWidth);
    ASSERT_GE(out.size(), 3u);
    ASSERT_EQ(out.substr(out.size() - 3), "...");
    const std::string prefix = out.substr(0, out.size() - 3);
    EXPECT_TRUE(WholeUtf8(prefix)) << maxWidth;
    EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0);
    EXPECT_LE(vg.TextAdvance(out), maxWidth);
    std::size_t next = prefix.size() + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    EXPECT_GT(vg.TextAdvance(text.substr(0, next) + "..."), maxWidth) << maxWidth;
  }
}

TEST_F(Primitives, FitTextShrinksToTheMinimumThenShortens) {
  vg.FontSize(20.0f);
  const float w20 = vg.TextAdvance("Project");
  // Fits by shrinking alone.
  korvelin::FittedText fitted = korvelin::FitTextLayout(vg, w20 * 0.8f, "Project", 20.0f, 10.0f);
  EXPECT_NEAR(fitted.size, 16.0f, 0.01f);
  EXPECT_EQ(fitted.text, "Project");
  // Too wide even at the minimum: the size stops there and the text is shortened on a character boundary.
  fitted = korvelin::FitTextLayout(vg, w20 * 0.7f, "Projéééct", 20.0f, 15.0f);
  EXPECT_FLOAT_EQ(fitted.size, 15.0f);
  EXPECT_EQ(fitted.text.substr(fitted.text.size() - 3), "...");
  EXPECT_TRUE(WholeUtf8(fitted.text));
  vg.FontSize(15.0f);
  EXPECT_LE(vg.TextAdvance(fitted.text), w20 * 0.7f);
  // One byte that is still too wide is kept whole, without "...".
  fitted = korvelin::FitTextLayout(vg, 1.0f, "W", 20.0f, 12.0f);
  EXPECT_EQ(fitted.text, "W");
  EXPECT_FLOAT_EQ(fitted.size, 12.0f);
}

// The fitting as it was first written: measure, cut one character, measure again. The one-pass fitting must give the
// same results, down to the last float comparison, on any text (it is quadratic, so the texts here are short).
std::string EraseLastCharacter(std::string s) {
  std::size_t i = s.size();
  while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0u) == 0x80u) --i;
  s.erase(i > 0 ? i - 1 : 0);
  return s;
}

std::string EllipsizeOneByOne(vg::Context& vg, const std::string& text, float maxWidth) {
  if (vg.TextAdvance(text) <= maxWidth) return text;
  for (std::string copy = text; !copy.empty();) {
    copy = EraseLastCharacter(copy);
    if (vg.TextAdvance(copy + "...") <= maxWidth) return copy + "...";
  }
  return {};
}

korvelin::FittedText FitOneByOne(vg::Context& vg, float maxWidth, const std::string& text, float size, float minSize) {
  korvelin::FittedText out{size, text};
  vg.FontSize(size);
  float width = vg.TextAdvance(text);
  if (width > maxWidth) {
    out.size = std::max(size * maxWidth / width, minSize);
    vg.FontSize(out.size);
    width = vg.TextAdvance(text);
  }
  while (width > maxWidth && out.text.size() > 1) {
    out.text = EraseLastCharacter(out.text);
    width = vg.TextAdvance(out.text + "...");
    if (width <= maxWidth) {
      out.text += "...";
      break;
    }
  }
  return out;
}

TEST_F(Primitives, OnePassFittingGivesWhatCuttingOneByOneGave) {
  // Pairs that fonts kern, letters with accents, wide and narrow glyphs, scripts the fonts lack, blanks.
  const std::vector<std::string> pieces = {"A", "V", "T", "o", ".", "W", "i", "l", " ", "é", "Ü", "ß", "€", "日",
                                           "🎵", "To", "AV", "Yo", "1", "7", "\xC3\xA9"};
  std::uint64_t seed = 11;
  auto next = [&seed](std::size_t n) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::size_t>((seed >> 33) % n);
  };
  for (const char* face : {"Saira", "Rajdhani", "Michroma"}) {
    vg.FontFace(face);
    for (int round = 0; round < 300; ++round) {
      std::string text;
      for (std::size_t n = next(14); n > 0; --n) text += pieces[next(pieces.size())];
      const float size = 10.0f + static_cast<float>(next(20));
      vg.FontSize(size);
      const float full = vg.TextAdvance(text);
      for (const float maxWidth : {full, full - 0.01f, full * 0.75f, full * 0.5f, full * 0.2f, 1.0f, 0.0f}) {
        vg.FontSize(size);
        ASSERT_EQ(EllipsizeToWidth(vg, text, maxWidth), EllipsizeOneByOne(vg, text, maxWidth))
            << face << " " << size << " '" << text << "' " << maxWidth;
        const korvelin::FittedText expected = FitOneByOne(vg, maxWidth, text, size, size * 0.6f);
        const korvelin::FittedText got = korvelin::FitTextLayout(vg, maxWidth, text, size, size * 0.6f);
        ASSERT_EQ(got.text, expected.text) << face << " " << size << " '" << text << "' " << maxWidth;
        ASSERT_EQ(got.size, expected.size);
      }
    }
  }
}

}  // namespace
