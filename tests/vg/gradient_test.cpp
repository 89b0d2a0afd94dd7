// Paints: linear and radial gradients reach their end colours where the geometry says, and a box gradient is a
// feathered rounded rectangle: inner colour inside, outer colour beyond the feather, half-way on the edge.

#include "vg_fixture.h"

namespace vg_test {
namespace {

class GradientTest : public VgTest, public testing::WithParamInterface<float> {};

TEST_P(GradientTest, LinearRunsFromStartToEndAndHoldsBeyond) {
  Begin(100, 20, GetParam());
  ctx.FillPaint(vg::LinearGradient(20, 0, 80, 0, vg::Rgb(0, 0, 0), vg::Rgb(200, 100, 250)));
  ctx.BeginPath();
  ctx.Rect(0, 0, 100, 20);
  ctx.Fill();
  End();
  EXPECT_TRUE(Near(At(5, 10), P(0, 0, 0)));
  EXPECT_TRUE(Near(At(95, 10), P(200, 100, 250)));
  EXPECT_TRUE(Near(At(50, 10), P(100, 50, 125), 4));
}

TEST_P(GradientTest, ColoursBlendPremultipliedSoAFadeTakesNoTint) {
  // From opaque white to a fully transparent cyan: half-way is white at half alpha, not a cyan-tinted white.
  for (const bool radial : {false, true}) {
    SCOPED_TRACE(radial);
    Begin(100, 100, GetParam());
    ctx.FillPaint(radial ? vg::RadialGradient(50, 50, 10, 40, vg::Rgb(255, 255, 255), vg::Rgba(0, 255, 255, 0))
                         : vg::LinearGradient(10, 0, 90, 0, vg::Rgb(255, 255, 255), vg::Rgba(0, 255, 255, 0)));
    ctx.BeginPath();
    ctx.Rect(0, 0, 100, 100);
    ctx.Fill();
    End();
    const vg::Pixel half = radial ? At(75, 50) : At(50, 50);
    EXPECT_NEAR(half.a, 128, 10);
    EXPECT_TRUE(Near(half, P(255, 255, 255, half.a), 4));
  }
}

TEST_P(GradientTest, AGradientChangedFromFrameToFrameIsDrawnAnew) {
  // Gradient images are kept while a frame repeats the same fill; a changed fill must not show the old one.
  for (const vg::Color end : {vg::Rgb(255, 0, 0), vg::Rgb(0, 0, 255), vg::Rgb(255, 0, 0)}) {
    Begin(100, 100, GetParam());
    ctx.FillPaint(vg::LinearGradient(0, 0, 0, 100, vg::Rgb(0, 0, 0), end));
    ctx.BeginPath();
    ctx.RoundedRect(0, 0, 100, 100, 5);
    ctx.Fill();
    End();
    const vg::Pixel bottom = At(50, 98);
    EXPECT_NEAR(bottom.r, end.r * 250, 8);
    EXPECT_NEAR(bottom.b, end.b * 250, 8);
  }
}

TEST_P(GradientTest, RadialRunsFromInnerToOuterRadius) {
  Begin(100, 100, GetParam());
  ctx.FillPaint(vg::RadialGradient(50, 50, 10, 30, vg::Rgb(255, 255, 255), vg::Rgb(0, 0, 0)));
  ctx.BeginPath();
  ctx.Rect(0, 0, 100, 100);
  ctx.Fill();
  End();
  EXPECT_TRUE(Near(At(52, 52), P(255, 255, 255)));
  EXPECT_TRUE(Near(At(50, 70), P(127, 127, 127), 8));
  EXPECT_TRUE(Near(At(50, 88), P(0, 0, 0)));
}

TEST_P(GradientTest, PaintFollowsTheTransformAtFillTime) {
  Begin(100, 20, GetParam());
  const vg::Paint paint = vg::LinearGradient(0, 0, 10, 0, vg::Rgb(255, 0, 0), vg::Rgb(0, 0, 255));
  ctx.Translate(50, 0);
  ctx.FillPaint(paint);
  ctx.BeginPath();
  ctx.Rect(-50, 0, 100, 20);
  ctx.Fill();
  End();
  EXPECT_TRUE(Near(At(45, 10), P(255, 0, 0)));
  EXPECT_TRUE(Near(At(65, 10), P(0, 0, 255)));
}

struct BoxCase {
  const char* name;
  float radius;
  float feather;
};

class BoxGradientTest : public VgTest, public testing::WithParamInterface<std::tuple<BoxCase, float>> {};

// A box 100 x 60 at (50, 40), drawn into a larger rectangle.
TEST_P(BoxGradientTest, InnerInsideOuterBeyondTheFeatherHalfOnTheEdge) {
  const auto [box, scale] = GetParam();
  Begin(200, 140, scale);
  ctx.FillPaint(vg::BoxGradient(50, 40, 100, 60, box.radius, box.feather, vg::Rgba(0, 0, 0, 200),
                                vg::Rgba(0, 0, 0, 0)));
  ctx.BeginPath();
  ctx.Rect(0, 0, 200, 140);
  ctx.Fill();
  End();
  const float half = box.feather / 2;
  // Inside, deeper than half the feather (and away from the corners).
  EXPECT_TRUE(Near(At(100, 70), P(0, 0, 0, 200)));
  EXPECT_TRUE(Near(At(100, 40 + half + 2), P(0, 0, 0, 200)));
  // Beyond the feather, on every side and beyond a corner.
  EXPECT_TRUE(Near(At(100, 40 - half - 2), kClear));
  EXPECT_TRUE(Near(At(150 + half + 2, 70), kClear));
  EXPECT_TRUE(Near(At(50 - half - 2, 100 + half + 2), kClear));
  EXPECT_TRUE(Near(At(3, 3), kClear));
  // On the straight edge the colour is half-way.
  const vg::Pixel edge = At(100, 100);
  EXPECT_NEAR(edge.a, 100, 100 / box.feather / scale + 6);
  // The box is symmetric, and so is its feather: left against right, top against bottom, corner against corner.
  for (float k = -half - 1; k <= half + 1; k += 1.0f / scale) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(At(50 - k - 1 / scale, 70).a, At(150 + k, 70).a, 2);
    EXPECT_NEAR(At(100, 40 - k - 1 / scale).a, At(100, 100 + k).a, 2);
    EXPECT_NEAR(At(50 - k - 1 / scale, 40 - k - 1 / scale).a, At(150 + k, 100 + k).a, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoxGradientTest,
                         testing::Combine(testing::Values(BoxCase{"card shadow", 10, 22}, BoxCase{"glow", 12, 26},
                                                          BoxCase{"inner shade", 10, 10}, BoxCase{"sharp", 0, 4}),
                                          testing::Values(1.0f, 2.0f)));

TEST_P(GradientTest, BoxGradientOuterColourFillsThePathBeyondTheFeather) {
  // A card's inner shade: the path is larger than the box grown by the feather above it, so the path's top strip
  // shows the outer colour, and the deep inside the inner colour.
  Begin(200, 120, GetParam());
  ctx.BeginPath();
  ctx.Rect(0, 0, 200, 120);
  ctx.FillColor(vg::Rgb(255, 255, 255));
  ctx.Fill();
  ctx.BeginPath();
  ctx.RoundedRect(20, 10, 160, 100, 10);
  ctx.FillPaint(vg::BoxGradient(20, 30, 160, 100, 10, 10, vg::Rgba(0, 0, 0, 0), vg::Rgba(0, 0, 0, 90)));
  ctx.Fill();
  End();
  EXPECT_TRUE(Near(At(100, 15), P(165, 165, 165)));  // outer: black at alpha 90 over white
  EXPECT_TRUE(Near(At(100, 70), P(255, 255, 255)));  // inner: transparent
  EXPECT_TRUE(Near(At(100, 5), P(255, 255, 255)));   // outside the path
}

TEST_P(GradientTest, ABoxGradientChangedFromFrameToFrameIsDrawnAnew) {
  // Frames repeat, and a box gradient's band is kept from one to the next; a changed one must not show the old.
  for (const float feather : {4.0f, 30.0f, 4.0f}) {
    SCOPED_TRACE(feather);
    Begin(200, 140, GetParam());
    ctx.BeginPath();
    ctx.Rect(0, 0, 200, 140);
    ctx.FillPaint(vg::BoxGradient(50, 40, 100, 60, 10, feather, vg::Rgba(0, 0, 0, 200), vg::Rgba(0, 0, 0, 0)));
    ctx.Fill();
    End();
    const int expected = feather > 10 ? 200 * 6 / 30 : 0;  // 9 units outside: (15 - 9) / 30 of the way in
    EXPECT_NEAR(At(100, 31).a, expected, 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, GradientTest, testing::Values(1.0f, 2.0f));

}  // namespace
}  // namespace vg_test
