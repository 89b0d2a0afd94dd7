// Line breaking: rows respect the width, break at blanks and new lines, cut a word that is too wide by itself, and
// always split on character boundaries.

#include <string>
#include <vector>

#include "vg_fixture.h"

namespace vg_test {
namespace {

class LineBreakTest : public VgTest {
 protected:
  void SetUp() override {
    VgTest::SetUp();
    ctx.FontFace("Saira");
    ctx.FontSize(20);
  }

  std::vector<std::string> Rows(std::string_view text, float width, std::size_t maxRows = 16) {
    std::vector<vg::TextRow> rows(maxRows);
    rows.resize(ctx.TextBreakLines(text, width, rows));
    std::vector<std::string> out;
    for (const vg::TextRow& r : rows) {
      EXPECT_LE(r.start, r.end);
      EXPECT_LE(r.end, r.next);
      EXPECT_LE(r.next, text.size());
      out.emplace_back(text.substr(r.start, r.end - r.start));
    }
    return out;
  }
};

bool IsCharBoundary(std::string_view text, std::size_t pos) {
  return pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80;
}

TEST_F(LineBreakTest, BreaksAtBlanksWithinTheWidth) {
  const std::string text = "ab cd ab cd ab";
  const float width = ctx.TextAdvance("ab cd") + 1;
  std::vector<vg::TextRow> rows(8);
  rows.resize(ctx.TextBreakLines(text, width, rows));
  ASSERT_EQ(Rows(text, width), (std::vector<std::string>{"ab cd", "ab cd", "ab"}));
  for (const vg::TextRow& r : rows) {
    EXPECT_LE(r.width, width);
    EXPECT_NEAR(r.width, ctx.TextAdvance(std::string_view(text).substr(r.start, r.end - r.start)), 0.01f);
  }
  EXPECT_EQ(rows[1].start, 6u);
  EXPECT_EQ(rows[0].next, 6u);
}

TEST_F(LineBreakTest, AWordWiderThanTheRowIsCutAndEveryRowHoldsAtLeastOneCharacter) {
  const std::string word = "Supercalifragilistic";
  const float width = ctx.TextAdvance("Superca") + 0.5f;
  const std::vector<std::string> rows = Rows(word, width);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "Superca");
  std::string joined;
  for (const std::string& r : rows) {
    EXPECT_FALSE(r.empty());
    EXPECT_LE(ctx.TextAdvance(r), width);
    joined += r;
  }
  EXPECT_EQ(joined, word);
  // Narrower than any glyph: one character a row.
  EXPECT_EQ(Rows("abc", 1).size(), 3u);
}

TEST_F(LineBreakTest, SplitsOnlyOnCharacterBoundaries) {
  const std::string text = "\xC3\x9C" "berl\xC3\xA4nge \xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC \xC3\xA9t\xC3\xA9";
  for (float width = 1; width < 200; width += 3) {
    std::vector<vg::TextRow> rows(32);
    rows.resize(ctx.TextBreakLines(text, width, rows));
    ASSERT_FALSE(rows.empty());
    for (const vg::TextRow& r : rows) {
      EXPECT_TRUE(IsCharBoundary(text, r.start)) << width;
      EXPECT_TRUE(IsCharBoundary(text, r.end)) << width;
      EXPECT_TRUE(IsCharBoundary(text, r.next)) << width;
    }
  }
}

TEST_F(LineBreakTest, NewLinesBlanksAndLimits) {
  EXPECT_EQ(Rows("one\ntwo", 500), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Rows("one\r\n\r\ntwo", 500), (std::vector<std::string>{"one", "", "two"}));
  EXPECT_EQ(Rows("  padded   ", 500), (std::vector<std::string>{"padded"}));
  EXPECT_TRUE(Rows("", 500).empty());
  EXPECT_TRUE(Rows("   ", 500).empty());
  // At most as many rows as asked for.
  EXPECT_EQ(Rows("a b c d e f", 1, 3), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(LineBreakTest, TheRestOfTheTextStartsAtTheSecondRow) {
  // The project panel's two-line form: the second line runs from the second row's start to the end of the text.
  const std::string name = "My rather long project name that wraps";
  std::vector<vg::TextRow> rows(3);
  rows.resize(ctx.TextBreakLines(name, 172, rows));
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(name.substr(0, rows[0].end) + " " + name.substr(rows[1].start), name);
}

}  // namespace
}  // namespace vg_test
