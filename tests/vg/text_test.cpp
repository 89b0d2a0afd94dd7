// Text: advances grow with the text and scale with the size, alignment moves the text by its advance, glyphs land
// where they are placed at every scale, and a blurred text glows beyond the glyphs' edges.

#include <string>

#include "vg_fixture.h"

namespace vg_test {
namespace {

class TextTest : public VgTest {
 protected:
  // The column (design units) of the most opaque pixel on row y between x0 and x1, and its alpha.
  std::pair<float, int> DensestColumn(float y, float x0, float x1) {
    std::pair<float, int> best{x0, -1};
    const float step = 1.0f / scale_;
    for (float x = x0; x < x1; x += step) {
      const int a = At(x, y).a;
      if (a > best.second) best = {x, a};
    }
    return best;
  }
};

TEST_F(TextTest, AdvanceGrowsWithTheTextAndScalesWithTheSize) {
  for (const char* font : {"Michroma", "Saira", "SairaMedium", "Rajdhani"}) {
    SCOPED_TRACE(font);
    ctx.FontFace(font);
    ctx.FontSize(20);
    const float one = ctx.TextAdvance("A");
    const float two = ctx.TextAdvance("AA");
    const float word = ctx.TextAdvance("TIMER");
    EXPECT_GT(one, 0.0f);
    EXPECT_NEAR(two, 2 * one, 0.01f);  // no kerning between equal glyphs in these fonts
    EXPECT_GT(ctx.TextAdvance("TIMERS"), word);
    ctx.FontSize(40);
    EXPECT_NEAR(ctx.TextAdvance("TIMER"), 2 * word, 0.01f);
    EXPECT_EQ(ctx.TextAdvance(""), 0.0f);
  }
}

TEST_F(TextTest, PlainTextIsKernedGlyphByGlyphTextIsNot) {
  // Saira kerns "To" in its GPOS table: a plain text is narrower than its glyphs measured one by one.
  ctx.FontFace("Saira");
  ctx.FontSize(40);
  const float pair = ctx.TextAdvance("To");
  const float apart = ctx.TextAdvance("T") + ctx.TextAdvance("o");
  EXPECT_LT(pair, apart - 1.0f);
  EXPECT_GT(pair, apart - 4.0f);
  // Drawn text lands where its advance says: the kerned pair ends where the measure ends.
  EXPECT_FLOAT_EQ(ctx.Text(0, 0, "To"), pair);
}

TEST_F(TextTest, MeasuresAreTheSameAtEveryDeviceScale) {
  ctx.FontFace("Saira");
  ctx.FontSize(17);
  const float outside = ctx.TextAdvance("SETTINGS");
  for (const float scale : {1.0f, 2.0f, 1.25f}) {
    Begin(100, 50, scale);
    ctx.FontFace("Saira");
    ctx.FontSize(17);
    EXPECT_EQ(ctx.TextAdvance("SETTINGS"), outside);
    EXPECT_EQ(ctx.Text(0, 20, "SETTINGS"), outside);
    End();
  }
}

TEST_F(TextTest, SizeSpansAscenderToDescender) {
  ctx.FontFace("Saira");
  ctx.FontSize(30);
  const vg::TextMetrics m = ctx.TextMetrics();
  EXPECT_GT(m.ascender, 0.0f);
  EXPECT_LT(m.descender, 0.0f);
  EXPECT_NEAR(m.ascender - m.descender, 30.0f, 1e-3f);
  EXPECT_GE(m.lineHeight, 30.0f - 1e-3f);
}

TEST_F(TextTest, AlignmentMovesTheTextByItsAdvanceAndLineMetrics) {
  ctx.FontFace("Saira");
  ctx.FontSize(20);
  const float w = ctx.TextAdvance("Centre");
  const vg::TextMetrics m = ctx.TextMetrics();
  struct Case {
    int align;
    float left;      // where the text starts when placed at x = 100
    float baseline;  // where the baseline lies when placed at y = 50
  };
  const Case cases[] = {
      {vg::kAlignLeft | vg::kAlignBaseline, 100, 50},
      {vg::kAlignCenter | vg::kAlignTop, 100 - w / 2, 50 + m.ascender},
      {vg::kAlignRight | vg::kAlignBottom, 100 - w, 50 + m.descender},
      {vg::kAlignLeft | vg::kAlignMiddle, 100, 50 + (m.ascender + m.descender) / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    ctx.TextAlign(c.align);
    vg::Bounds b;
    EXPECT_FLOAT_EQ(ctx.TextBounds(100, 50, "Centre", &b), w);
    EXPECT_NEAR(b.minX, c.left, 2.0f);  // the ink of "C" starts close to the pen
    EXPECT_NEAR(b.minY, c.baseline - m.ascender, 1e-3f);
    EXPECT_NEAR(b.maxY, c.baseline - m.descender, 1e-3f);
    EXPECT_NEAR(ctx.Text(100, 50, "Centre"), c.left + w, 1e-3f);
  }
}

TEST_F(TextTest, GlyphsLandWhereTheyArePlaced) {
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    Begin(200, 60, scale);
    ctx.FontFace("SairaMedium");
    ctx.FontSize(40);
    ctx.TextAlign(vg::kAlignCenter | vg::kAlignMiddle);
    ctx.FillColor(vg::Rgb(255, 255, 255));
    ctx.Text(100, 30, "I");
    End();
    // An upright stroke centred on x = 100 whose middle is near y = 30; nothing far to either side.
    const vg::Bounds ink = [&] {
      vg::Bounds b;
      ctx.TextBounds(100, 30, "I", &b);
      return b;
    }();
    const float stem = (ink.minX + ink.maxX) / 2;
    EXPECT_NEAR(stem, 100, 3);
    const auto [column, alpha] = DensestColumn(30, 90, 110);
    EXPECT_NEAR(column, stem, 2);
    EXPECT_GT(alpha, 250);
    EXPECT_TRUE(Near(At(column, 30), P(255, 255, 255), 3));
    EXPECT_TRUE(Near(At(80, 30), kClear));
    EXPECT_TRUE(Near(At(120, 30), kClear));
  }
}

TEST_F(TextTest, BlurSpreadsAGlowBeyondTheGlyphs) {
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    auto draw = [&](float blur) {
      Begin(200, 80, scale);
      ctx.FontFace("Saira");
      ctx.FontSize(37);
      ctx.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
      ctx.FontBlur(blur);
      ctx.FillColor(vg::Rgb(62, 232, 242));
      ctx.Text(20, 40, "II");
      End();
    };
    vg::Bounds b;
    ctx.FontFace("Saira");
    ctx.FontSize(37);
    ctx.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
    ctx.TextBounds(20, 40, "II", &b);
    const float besideLeft = b.minX - 4;  // 4 units left of the first stem

    draw(0);
    EXPECT_EQ(At(besideLeft, 40).a, 0);
    const int crispCore = DensestColumn(40, b.minX, b.minX + 8).second;
    EXPECT_GT(crispCore, 250);

    draw(8);
    EXPECT_GT(At(besideLeft, 40).a, 10);          // the glow reaches past the edge
    EXPECT_LT(DensestColumn(40, b.minX, b.minX + 8).second, crispCore);  // and the glyph itself is softened
    EXPECT_EQ(At(besideLeft - 30, 40).a, 0);      // but stays near the text
    const vg::Pixel glow = At(besideLeft, 40);
    EXPECT_TRUE(Near(glow, P(62, 232, 242, glow.a), 255 / glow.a + 2));  // the fill colour, faint
  }
}

TEST_F(TextTest, GlyphPositionsGiveTheCaretBeforeEachCharacter) {
  ctx.FontFace("Saira");
  ctx.FontSize(20);
  ctx.TextAlign(vg::kAlignCenter | vg::kAlignMiddle);
  const std::string text = "Caf\xC3\xA9 To";
  vg::GlyphPosition positions[16];
  const std::size_t count = ctx.TextGlyphPositions(100, 50, text, positions);
  ASSERT_EQ(count, 7u);  // C a f é (two bytes) blank T o
  const float width = ctx.TextAdvance(text);
  EXPECT_FLOAT_EQ(positions[0].x, 100 - width / 2);
  for (std::size_t i = 1; i < count; ++i) {
    // The caret before a character is where the text before it ends, moved by the pair's kerning (at most a unit
    // or two at this size).
    EXPECT_GT(positions[i].x, positions[i - 1].x);
    EXPECT_NEAR(positions[i].x - positions[0].x, ctx.TextAdvance(std::string_view(text).substr(0, positions[i].offset)),
                2.0f);
  }
  EXPECT_EQ(positions[4].offset, 5u);  // after the two bytes of "é"
  vg::GlyphPosition few[2];
  EXPECT_EQ(ctx.TextGlyphPositions(0, 0, text, few), 2u);
}

TEST_F(TextTest, CutShortAndMalformedUtf8IsMeasuredWithoutOverrun) {
  ctx.FontFace("Saira");
  ctx.FontSize(20);
  const std::string full = "Euro \xE2\x82\xAC";
  // Every prefix, including those that end inside the euro sign's three bytes, measures as "Euro " and a stub.
  const float base = ctx.TextAdvance("Euro ");
  for (std::size_t n = 6; n < full.size(); ++n) {
    EXPECT_GT(ctx.TextAdvance(full.substr(0, n)), base) << n;
  }
  // A cut-short sequence is one replacement, however many of its bytes are there.
  EXPECT_EQ(ctx.TextAdvance(full.substr(0, 6)), ctx.TextAdvance(full.substr(0, 7)));
  EXPECT_GT(ctx.TextAdvance(full), base);
  EXPECT_GT(ctx.TextAdvance("\xFF\xFE"), 0.0f);  // stray bytes measure as replacement glyphs
  Begin(100, 40);
  ctx.Text(10, 20, std::string_view("\xE2\x82", 2));
  End();
}

TEST_F(TextTest, FontRegistrationRefusesBadInput) {
  const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(ctx.CreateFontMem("Junk", junk), -1);
  EXPECT_EQ(ctx.CreateFontMem("Saira", resources::SairaMedium()), -1);  // name taken
  EXPECT_EQ(ctx.CreateFontMem("", resources::SairaMedium()), -1);
  EXPECT_EQ(ctx.FindFont("Junk"), -1);
  EXPECT_EQ(ctx.FindFont("Rajdhani"), 3);
  // An unknown face leaves the current one in place.
  ctx.FontFace("Rajdhani");
  ctx.FontSize(20);
  const float w = ctx.TextAdvance("1234");
  ctx.FontFace("NoSuchFont");
  EXPECT_EQ(ctx.TextAdvance("1234"), w);
}

TEST(TextWithoutFonts, MeasuresZeroAndDrawsNothing) {
  vg::Context ctx;
  EXPECT_EQ(ctx.TextAdvance("abc"), 0.0f);
  vg::TextRow rows[2];
  EXPECT_EQ(ctx.TextBreakLines("abc def", 10, rows), 0u);
  ctx.BeginFrame(20, 20, 1);
  EXPECT_EQ(ctx.Text(5, 10, "abc"), 5.0f);
  ctx.EndFrame();
  EXPECT_EQ(ctx.OwnImage()->PixelAt(8, 8).a, 0);
}

}  // namespace
}  // namespace vg_test
