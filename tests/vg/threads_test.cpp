// Rendering in stripes on several threads gives the same picture as rendering on one.

#include <algorithm>
#include <cstdlib>

#include "vg_fixture.h"

namespace vg_test {
namespace {

// A scene that crosses stripe boundaries with every kind of command: box gradients, gradients, strokes, holes,
// scissored and glowing text.
void DrawScene(vg::Context& ctx) {
  // The first fill covers the whole 400 x 300 design area, so every pixel of both images is
  // written before the two renderings are compared.
  ctx.BeginPath();
  ctx.Rect(0, 0, 400, 300);
  ctx.FillColor(vg::Rgb(17, 19, 23));
  ctx.Fill();
  ctx.BeginPath();
  ctx.Rect(10, 10, 380, 280);
  ctx.FillPaint(vg::BoxGradient(30, 30, 340, 240, 10, 22, vg::Rgba(0, 0, 0, 150), vg::Rgba(0, 0, 0, 0)));
  ctx.Fill();
  ctx.BeginPath();
  ctx.RoundedRect(30, 25, 340, 240, 10);
  ctx.FillPaint(vg::LinearGradient(0, 25, 0, 265, vg::Rgb(45, 47, 51), vg::Rgb(35, 37, 40)));
  ctx.Fill();
  ctx.StrokeColor(vg::Rgb(62, 65, 70));
  ctx.Stroke();
  ctx.BeginPath();
  ctx.RoundedRect(30, 25, 340, 240, 10);
  ctx.FillPaint(vg::BoxGradient(30, 28, 340, 240, 10, 10, vg::Rgba(0, 0, 0, 0), vg::Rgba(0, 0, 0, 90)));
  ctx.Fill();
  ctx.BeginPath();
  // The inner circle is marked as a hole, so the radial gradient fills only the ring between
  // radius 25 and 60.
  ctx.Circle(200, 150, 60);
  ctx.Circle(200, 150, 25);
  ctx.PathWinding(vg::Winding::kHole);
  ctx.FillPaint(vg::RadialGradient(200, 150, 20, 60, vg::Rgb(62, 232, 242), vg::Rgb(14, 60, 66)));
  ctx.Fill();
  ctx.BeginPath();
  ctx.MoveTo(40, 280);
  ctx.LineTo(200, 20);
  ctx.LineTo(360, 280);
  ctx.StrokeColor(vg::Rgb(255, 183, 74));
  ctx.StrokeWidth(3);
  ctx.LineJoin(vg::Join::kRound);
  ctx.Stroke();
  ctx.FontFace("Saira");
  ctx.FontSize(37);
  ctx.TextAlign(vg::kAlignCenter | vg::kAlignMiddle);
  // The blurred, translucent copy is drawn first as a glow, and the sharp text is drawn over it at
  // the same point once the blur is reset to 0.
  ctx.FontBlur(8);
  ctx.FillColor(vg::WithAlpha(vg::Rgb(62, 232, 242), 70));
  ctx.Text(200, 150, "STOP TIMER");
  ctx.FontBlur(0);
  ctx.FillColor(vg::Rgb(62, 232, 242));
  ctx.Text(200, 150, "STOP TIMER");
  // Save and Restore bracket the scissor and the font changes, so they apply to this one text
  // only.
  ctx.Save();
  ctx.Scissor(50, 200, 120, 40);
  ctx.FontFace("Rajdhani");
  ctx.FontSize(40);
  ctx.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  ctx.Text(40, 220, "1,234.50 \xE2\x82\xAC");
  ctx.Restore();
}

// Frames from 512 K pixels are drawn in stripes: these are 1000 x 750.
TEST_F(VgTest, StripesOnSeveralThreadsMatchOneThread) {
  // A 400 x 300 design frame at scale 2.5 gives 1000 x 750 pixels, the size of both images.
  vg::Image one(1000, 750);
  vg::Image many(1000, 750);
  ctx.SetRenderThreads(1);
  ctx.BeginFrame(one, 400, 300, 2.5f);
  DrawScene(ctx);
  ctx.EndFrame();
  // The same context draws both frames; only the thread count changes between them.
  ctx.SetRenderThreads(4);
  EXPECT_EQ(ctx.RenderThreads(), 4);
  ctx.BeginFrame(many, 400, 300, 2.5f);
  DrawScene(ctx);
  ctx.EndFrame();

  // Holds the largest difference in any channel over all 750 000 pixels; up to 2 is accepted.
  int worst = 0;
  for (int y = 0; y < 750; ++y) {
    for (int x = 0; x < 1000; ++x) {
      const vg::Pixel a = one.PixelAt(x, y);
      const vg::Pixel b = many.PixelAt(x, y);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    }
  }
  EXPECT_LE(worst, 2);
  EXPECT_TRUE(Near(many.PixelAt(500, 40), one.PixelAt(500, 40), 0));
}

TEST_F(VgTest, AFrameThatDrawsLittleLeavesTheRestAsItWas) {
  // SCOPED_TRACE labels any failure with the thread count in use.
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    ctx.SetRenderThreads(threads);
    vg::Image image(1000, 750);
    ctx.BeginFrame(image, 400, 300, 2.5f);
    DrawScene(ctx);
    ctx.EndFrame();
    // Pixel (100, 100) is design point (40, 40), outside the scissor used below.
    const vg::Pixel before = image.PixelAt(100, 100);
    // A redraw of one small area, as a window redraws one changed control.
    ctx.BeginFrame(image, 400, 300, 2.5f);
    // At scale 2.5 this scissor covers pixels 750 to 900 across and 50 to 125 down, so pixel (800,
    // 90), design point (320, 36), lies inside it.
    ctx.Scissor(300, 20, 60, 30);
    ctx.BeginPath();
    ctx.Rect(0, 0, 400, 300);
    ctx.FillColor(vg::Rgb(255, 0, 255));
    ctx.Fill();
    ctx.EndFrame();
    // BeginFrame does not clear the image here: pixels outside the scissor keep the first frame's
    // values.
    EXPECT_EQ(image.PixelAt(100, 100), before);
    EXPECT_EQ(image.PixelAt(800, 90), (vg::Pixel{255, 0, 255, 255}));
  }
}

}  // namespace
}  // namespace vg_test
