// Fills: shapes land where their geometry says at every device scale, and holes stay empty whatever direction they
// were drawn in.

#include <cmath>
#include <numbers>

#include "vg_fixture.h"

namespace vg_test {
namespace {

class FillTest : public VgTest, public testing::WithParamInterface<float> {};

TEST_P(FillTest, ShapesCoverTheirInsideAndNothingElse) {
  Begin(100, 100, GetParam());
  ctx.FillColor(vg::Rgb(200, 40, 30));
  ctx.BeginPath();
  ctx.Rect(10, 10, 30, 20);
  ctx.Fill();
  ctx.FillColor(vg::Rgb(30, 200, 40));
  ctx.BeginPath();
  ctx.RoundedRect(50, 10, 40, 30, 10);
  ctx.Fill();
  ctx.FillColor(vg::Rgb(30, 40, 200));
  ctx.BeginPath();
  ctx.Circle(30, 70, 15);
  ctx.Fill();
  End();

  EXPECT_TRUE(Near(At(25, 20), P(200, 40, 30)));
  EXPECT_TRUE(Near(At(11, 11), P(200, 40, 30)));
  EXPECT_TRUE(Near(At(42, 20), kClear));
  EXPECT_TRUE(Near(At(70, 25), P(30, 200, 40)));
  EXPECT_TRUE(Near(At(55, 25), P(30, 200, 40)));
  // The rounded corner is cut away: (51, 11) lies outside the quarter circle of radius 10 around (60, 20).
  EXPECT_TRUE(Near(At(51, 11), kClear));
  EXPECT_TRUE(Near(At(30, 70), P(30, 40, 200)));
  EXPECT_TRUE(Near(At(30, 57), P(30, 40, 200)));
  EXPECT_TRUE(Near(At(18, 58), kClear));  // outside the circle, inside its box
}

TEST_P(FillTest, TransformAndDeviceScalePlaceGeometry) {
  Begin(100, 100, GetParam());
  ctx.Translate(50, 50);
  ctx.Scale(2, 2);
  ctx.BeginPath();
  ctx.Rect(0, 0, 10, 10);  // lands on (50, 50)-(70, 70)
  ctx.FillColor(vg::Rgb(255, 255, 255));
  ctx.Fill();
  End();
  EXPECT_TRUE(Near(At(52, 52), P(255, 255, 255)));
  EXPECT_TRUE(Near(At(68, 68), P(255, 255, 255)));
  EXPECT_TRUE(Near(At(72, 60), kClear));
  EXPECT_TRUE(Near(At(48, 60), kClear));
}

// A square with a square hole, and a circle with a circular hole, for each direction of the outline and the hole.
TEST_P(FillTest, HoleStaysEmptyWhateverDirectionItWasDrawnIn) {
  for (const bool outlineReversed : {false, true}) {
    for (const bool holeReversed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "outline reversed " << outlineReversed << ", hole reversed " << holeReversed);
      Begin(100, 100, GetParam());
      ctx.FillColor(vg::Rgb(250, 180, 70));
      ctx.BeginPath();
      if (outlineReversed) {
        ctx.MoveTo(10, 10);
        ctx.LineTo(50, 10);
        ctx.LineTo(50, 50);
        ctx.LineTo(10, 50);
        ctx.ClosePath();
      } else {
        ctx.Rect(10, 10, 40, 40);
      }
      if (holeReversed) {
        ctx.MoveTo(20, 20);
        ctx.LineTo(40, 20);
        ctx.LineTo(40, 40);
        ctx.LineTo(20, 40);
        ctx.ClosePath();
      } else {
        ctx.Rect(20, 20, 20, 20);
      }
      ctx.PathWinding(vg::Winding::kHole);
      // The gear of the settings button: outline through points, a circle marked as a hole.
      ctx.Circle(75, 75, 20);
      if (holeReversed) {
        ctx.Arc(75, 75, 8, 0, 2 * std::numbers::pi_v<float>, vg::Direction::kCounterClockwise);
        ctx.ClosePath();
      } else {
        ctx.Arc(75, 75, 8, 0, 2 * std::numbers::pi_v<float>, vg::Direction::kClockwise);
        ctx.ClosePath();
      }
      ctx.PathWinding(vg::Winding::kHole);
      ctx.Fill();
      End();

      EXPECT_TRUE(Near(At(15, 15), P(250, 180, 70)));
      EXPECT_TRUE(Near(At(45, 30), P(250, 180, 70)));
      EXPECT_TRUE(Near(At(30, 30), kClear));
      EXPECT_TRUE(Near(At(23, 37), kClear));
      EXPECT_TRUE(Near(At(75, 60), P(250, 180, 70)));
      EXPECT_TRUE(Near(At(75, 75), kClear));
      EXPECT_TRUE(Near(At(79, 72), kClear));
    }
  }
}

TEST_P(FillTest, OverlappingSolidsStayFilledWhateverTheirDirection) {
  Begin(100, 100, GetParam());
  ctx.FillColor(vg::Rgb(255, 255, 255));
  ctx.BeginPath();
  ctx.Rect(10, 10, 40, 40);
  ctx.MoveTo(30, 30);  // drawn the other way round, overlapping the first
  ctx.LineTo(70, 30);
  ctx.LineTo(70, 70);
  ctx.LineTo(30, 70);
  ctx.ClosePath();
  ctx.Fill();
  End();
  EXPECT_TRUE(Near(At(40, 40), P(255, 255, 255)));
  EXPECT_TRUE(Near(At(60, 60), P(255, 255, 255)));
}

TEST_P(FillTest, CurvesAndArcsFollowTheirControlPoints) {
  Begin(100, 100, GetParam());
  ctx.FillColor(vg::Rgb(255, 255, 255));
  // A half disc from an arc swept clockwise from 0 to pi: the lower half on screen.
  ctx.BeginPath();
  ctx.Arc(25, 25, 20, 0, std::numbers::pi_v<float>, vg::Direction::kClockwise);
  ctx.ClosePath();
  ctx.Fill();
  // The same angles counter-clockwise: the upper half.
  ctx.BeginPath();
  ctx.Arc(75, 25, 20, 0, std::numbers::pi_v<float>, vg::Direction::kCounterClockwise);
  ctx.ClosePath();
  ctx.Fill();
  // A quadratic hump: its peak is halfway to the control point.
  ctx.BeginPath();
  ctx.MoveTo(10, 90);
  ctx.QuadTo(30, 50, 50, 90);
  ctx.ClosePath();
  ctx.Fill();
  End();
  EXPECT_TRUE(Near(At(25, 35), P(255, 255, 255)));
  EXPECT_TRUE(Near(At(25, 15), kClear));
  EXPECT_TRUE(Near(At(75, 15), P(255, 255, 255)));
  EXPECT_TRUE(Near(At(75, 35), kClear));
  EXPECT_TRUE(Near(At(30, 73), P(255, 255, 255)));  // peak at y = 70
  EXPECT_TRUE(Near(At(30, 67), kClear));
}

TEST_P(FillTest, GlobalAlphaAndScissorLimitWhatIsDrawn) {
  Begin(100, 100, GetParam());
  ctx.GlobalAlpha(0.5f);
  ctx.FillColor(vg::Rgb(255, 0, 0));
  ctx.BeginPath();
  ctx.Rect(0, 0, 50, 50);
  ctx.Fill();
  ctx.GlobalAlpha(1.0f);
  ctx.Scissor(60, 60, 20, 20);
  ctx.FillColor(vg::Rgb(0, 255, 0));
  ctx.BeginPath();
  ctx.Rect(50, 50, 50, 50);
  ctx.Fill();
  End();
  EXPECT_TRUE(Near(At(25, 25), P(255, 0, 0, 128), 2));
  EXPECT_TRUE(Near(At(70, 70), P(0, 255, 0)));
  EXPECT_TRUE(Near(At(55, 55), kClear));
  EXPECT_TRUE(Near(At(90, 90), kClear));
}

TEST_P(FillTest, DrawingOutsideAFrameChangesNothing) {
  vg::Image& image = Begin(20, 20, GetParam());
  End();
  ctx.BeginPath();
  ctx.Rect(0, 0, 20, 20);
  ctx.Fill();
  ctx.Stroke();
  ctx.Text(5, 10, "x");
  EXPECT_TRUE(Near(image.PixelAt(5, 5), kClear));
}

INSTANTIATE_TEST_SUITE_P(Scales, FillTest, testing::Values(1.0f, 2.0f, 1.5f));

}  // namespace
}  // namespace vg_test
