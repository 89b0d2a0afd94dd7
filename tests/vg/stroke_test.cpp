// Strokes: width in design units at every scale, caps that end where they should, joins, and a fill then stroke of
// the same path.

#include "vg_fixture.h"

namespace vg_test {
namespace {

class StrokeTest : public VgTest, public testing::WithParamInterface<float> {};

TEST_P(StrokeTest, WidthIsInDesignUnits) {
  Begin(100, 60, GetParam());
  ctx.BeginPath();
  ctx.MoveTo(10, 30);
  ctx.LineTo(90, 30);
  ctx.StrokeColor(vg::Rgb(255, 255, 255));
  ctx.StrokeWidth(8);
  ctx.Stroke();
  End();
  EXPECT_TRUE(Near(At(50, 27), P(255, 255, 255)));
  EXPECT_TRUE(Near(At(50, 32), P(255, 255, 255)));
  EXPECT_TRUE(Near(At(50, 25), kClear));
  EXPECT_TRUE(Near(At(50, 35), kClear));
}

TEST_P(StrokeTest, WidthScalesWithTheTransform) {
  Begin(100, 60, GetParam());
  ctx.Scale(2, 2);
  ctx.BeginPath();
  ctx.MoveTo(5, 15);
  ctx.LineTo(45, 15);
  ctx.StrokeColor(vg::Rgb(255, 255, 255));
  ctx.StrokeWidth(4);  // 8 units on the frame
  ctx.Stroke();
  End();
  EXPECT_TRUE(Near(At(50, 27), P(255, 255, 255)));
  EXPECT_TRUE(Near(At(50, 25), kClear));
}

struct CapCase {
  vg::Cap cap;
  bool coversBeyondEnd;  // 3 units past the end, on the line
  bool coversCorner;     // 4 units past the end, 3 units off the line
};

TEST_P(StrokeTest, CapsEndWhereTheirShapeSays) {
  const CapCase cases[] = {{vg::Cap::kButt, false, false}, {vg::Cap::kRound, true, false}, {vg::Cap::kSquare, true, true}};
  for (const CapCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cap));
    Begin(100, 60, GetParam());
    ctx.LineCap(c.cap);
    ctx.BeginPath();
    ctx.MoveTo(20, 30);
    ctx.LineTo(80, 30);
    ctx.StrokeColor(vg::Rgb(255, 255, 255));
    ctx.StrokeWidth(10);
    ctx.Stroke();
    End();
    EXPECT_EQ(At(82, 30).a == 255, c.coversBeyondEnd);
    EXPECT_EQ(At(84, 33).a == 255, c.coversCorner);
    EXPECT_TRUE(Near(At(76, 33), P(255, 255, 255)));
  }
}

TEST_P(StrokeTest, MiterJoinReachesTheCornerAndBevelCutsIt) {
  for (const bool miter : {true, false}) {
    Begin(100, 100, GetParam());
    ctx.LineJoin(miter ? vg::Join::kMiter : vg::Join::kBevel);
    ctx.BeginPath();
    ctx.MoveTo(20, 80);
    ctx.LineTo(50, 50);
    ctx.LineTo(80, 80);
    ctx.StrokeColor(vg::Rgb(255, 255, 255));
    ctx.StrokeWidth(10);
    ctx.Stroke();
    End();
    // The miter's tip lies 5 x sqrt(2) = 7.07 above the corner; a bevel ends 3.5 above it.
    EXPECT_EQ(At(50, 44).a == 255, miter);
    EXPECT_TRUE(Near(At(50, 48), P(255, 255, 255)));
  }
}

TEST_P(StrokeTest, FillThenStrokeOfOnePath) {
  Begin(100, 100, GetParam());
  ctx.BeginPath();
  ctx.RoundedRect(20, 20, 60, 60, 6);
  ctx.FillColor(vg::Rgb(32, 34, 38));
  ctx.Fill();
  ctx.StrokeColor(vg::Rgb(62, 232, 242));
  ctx.StrokeWidth(4);
  ctx.Stroke();
  End();
  EXPECT_TRUE(Near(At(50, 50), P(32, 34, 38)));
  EXPECT_TRUE(Near(At(50, 20), P(62, 232, 242)));
  EXPECT_TRUE(Near(At(50, 16), kClear));
}

INSTANTIATE_TEST_SUITE_P(Scales, StrokeTest, testing::Values(1.0f, 2.0f));

}  // namespace
}  // namespace vg_test
