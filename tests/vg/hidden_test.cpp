// What later opaque shapes hide may be skipped, but the picture must be the same as drawing everything: only fully
// opaque, whole shapes hide anything; translucent ones, gradients with a translucent end and shapes with holes do not.

#include "vg_fixture.h"

namespace vg_test {
namespace {

constexpr float kScale = 4.0f;

class HiddenTest : public VgTest {
 protected:
  // A red square under everything else.
  void Under() {
    ctx.BeginPath();
    ctx.Rect(0, 0, 200, 200);
    ctx.FillColor(vg::Rgb(255, 0, 0));
    ctx.Fill();
  }
};

TEST_F(HiddenTest, TranslucentShapesHideNothing) {
  Begin(200, 200, kScale);
  Under();
  ctx.BeginPath();
  ctx.RoundedRect(20, 20, 160, 160, 10);
  ctx.FillColor(vg::Rgba(255, 255, 255, 128));
  ctx.Fill();
  End();
  EXPECT_TRUE(Near(At(100, 100), P(255, 127, 127), 2));
}

TEST_F(HiddenTest, GradientWithATranslucentEndHidesNothing) {
  Begin(200, 200, kScale);
  Under();
  ctx.BeginPath();
  ctx.Rect(20, 20, 160, 160);
  ctx.FillPaint(vg::LinearGradient(0, 20, 0, 180, vg::Rgb(0, 0, 255), vg::Rgba(0, 0, 255, 0)));
  ctx.Fill();
  End();
  EXPECT_TRUE(Near(At(100, 170), P(240, 0, 15), 8));  // mostly the red below
}

TEST_F(HiddenTest, AShapeWithAHoleShowsWhatIsUnderTheHole) {
  Begin(200, 200, kScale);
  Under();
  ctx.BeginPath();
  ctx.Rect(20, 20, 160, 160);
  ctx.Rect(80, 80, 40, 40);
  ctx.PathWinding(vg::Winding::kHole);
  ctx.FillColor(vg::Rgb(0, 0, 255));
  ctx.Fill();
  End();
  EXPECT_TRUE(Near(At(100, 100), P(255, 0, 0)));
  EXPECT_TRUE(Near(At(50, 50), P(0, 0, 255)));
}

TEST_F(HiddenTest, OpaqueShapesCoverExactlyTheirOwnPixels) {
  // A shadow, then opaque shapes over it: every pixel must be what drawing all of it gives.
  vg::Image reference(800, 800);
  {
    vg::Context plain;
    for (const resources::EmbeddedFont& font : resources::EditorFonts()) plain.CreateFontMem(font.name, font.bytes);
    plain.BeginFrame(reference, 200, 200, kScale);
    plain.BeginPath();
    plain.Rect(0, 0, 200, 200);
    plain.FillPaint(vg::BoxGradient(20, 20, 160, 160, 10, 22, vg::Rgba(0, 0, 0, 150), vg::Rgba(0, 0, 0, 0)));
    plain.Fill();
    plain.EndFrame();
  }
  Begin(200, 200, kScale);
  ctx.BeginPath();
  ctx.Rect(0, 0, 200, 200);
  ctx.FillPaint(vg::BoxGradient(20, 20, 160, 160, 10, 22, vg::Rgba(0, 0, 0, 150), vg::Rgba(0, 0, 0, 0)));
  ctx.Fill();
  ctx.BeginPath();
  ctx.Circle(100, 100, 70);
  ctx.FillPaint(vg::LinearGradient(0, 30, 0, 170, vg::Rgb(45, 47, 51), vg::Rgb(35, 37, 40)));
  ctx.Fill();
  ctx.BeginPath();
  ctx.RoundedRect(60, 60, 80, 80, 30);
  ctx.FillColor(vg::Rgb(0, 200, 0));
  ctx.Fill();
  End();
  const vg::Image& drawn = *ctx.OwnImage();
  // Where neither opaque shape reaches, the shadow alone; at their edges a blend; inside them their colours.
  int differing = 0;
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 800; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kScale - 100;
      const float dy = (static_cast<float>(y) + 0.5f) / kScale - 100;
      if (dx * dx + dy * dy < 71.0f * 71.0f) continue;  // under the circle
      if (!Near(drawn.PixelAt(x, y), reference.PixelAt(x, y), 0)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(Near(At(100, 100), P(0, 200, 0)));
  EXPECT_TRUE(Near(At(100, 33), P(44, 46, 50), 2));  // circle, outside the green square, inside its cover
  EXPECT_TRUE(Near(At(62, 62), P(43, 45, 48), 2));    // circle, in the green square's rounded corner
}

TEST_F(HiddenTest, ShapesThatDeclareACoverDrawLikePlainPaths) {
  // Rectangles and rounded rectangles declare the pixels they cover; a path drawn with lines declares none. The
  // same paint must give the same colours either way. Left: a rounded rectangle; right: the copy.
  const vg::Paint paints[] = {
      vg::LinearGradient(0, 20, 0, 180, vg::Rgb(45, 47, 51), vg::Rgb(35, 37, 40)),  // constant along x
      vg::SolidPaint(vg::Rgb(62, 232, 242)),
  };
  for (const vg::Paint& paint : paints) {
    Begin(200, 200, kScale);
    ctx.FillPaint(paint);
    ctx.BeginPath();
    ctx.RoundedRect(10, 10, 90, 180, 8);
    ctx.Fill();
    ctx.BeginPath();
    ctx.MoveTo(105, 10);
    ctx.LineTo(195, 10);
    ctx.LineTo(195, 190);
    ctx.LineTo(105, 190);
    ctx.ClosePath();
    ctx.Fill();
    End();
    for (float y = 20; y < 180; y += 7) EXPECT_TRUE(Near(At(50, y), At(150, y), 1)) << y;
  }
  // A horizontal gradient: left a rectangle, right the same gradient (moved along) in a path of lines.
  Begin(200, 200, kScale);
  const vg::Paint ramp = vg::LinearGradient(10, 0, 90, 0, vg::Rgb(255, 183, 74), vg::Rgb(14, 60, 66));
  ctx.BeginPath();
  ctx.Rect(0, 0, 100, 200);
  ctx.FillPaint(ramp);
  ctx.Fill();
  ctx.Translate(100, 0);
  ctx.BeginPath();
  ctx.MoveTo(0, 0);
  ctx.LineTo(100, 0);
  ctx.LineTo(100, 200);
  ctx.LineTo(0, 200);
  ctx.ClosePath();
  ctx.FillPaint(ramp);
  ctx.Fill();
  End();
  for (float x = 2; x < 98; x += 3) EXPECT_TRUE(Near(At(x, 100), At(x + 100, 100), 1)) << x;
}

}  // namespace
}  // namespace vg_test
