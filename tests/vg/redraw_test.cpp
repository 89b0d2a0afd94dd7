// Redrawing boxes of a frame gives them exactly the pixels of the whole frame, and leaves every other pixel alone.

#include <algorithm>
#include <cstdlib>

#include "vg_fixture.h"

namespace vg_test {
namespace {

// A scene that crosses the boxes' edges with every kind of command: box gradients, gradients, strokes, holes,
// scissored and glowing text.
void DrawScene(vg::Context& ctx) {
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
  ctx.FontBlur(8);
  ctx.FillColor(vg::WithAlpha(vg::Rgb(62, 232, 242), 70));
  ctx.Text(200, 150, "STOP TIMER");
  ctx.FontBlur(0);
  ctx.FillColor(vg::Rgb(62, 232, 242));
  ctx.Text(200, 150, "STOP TIMER");
  ctx.Save();
  ctx.Scissor(50, 200, 120, 40);
  ctx.FontFace("Rajdhani");
  ctx.FontSize(40);
  ctx.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  ctx.Text(40, 220, "1,234.50 \xE2\x82\xAC");
  ctx.Restore();
}

int WorstDifference(const vg::Image& a, const vg::Image& b, const vg::PixelBox& within) {
  int worst = 0;
  for (int y = within.y0; y < within.y1; ++y) {
    for (int x = within.x0; x < within.x1; ++x) {
      const vg::Pixel p = a.PixelAt(x, y);
      const vg::Pixel q = b.PixelAt(x, y);
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
    }
  }
  return worst;
}

TEST_F(VgTest, RedrawnBoxesGetThePixelsOfTheWholeFrame) {
  // At a scale that puts the scene's edges between pixels; the boxes cut through gradients, strokes, text and glows,
  // and one reaches beyond the image.
  constexpr float kScale = 2.5f;
  vg::Image whole(1000, 750);
  ctx.BeginFrame(whole, 400, 300, kScale);
  DrawScene(ctx);
  ctx.EndFrame();

  const vg::PixelBox boxes[] = {{0, 0, 61, 37}, {437, 341, 563, 409}, {120, 480, 377, 611}, {940, 700, 1100, 800}};
  vg::Image redrawn(1000, 750);
  const vg::Pixel stale{255, 0, 255, 255};
  redrawn.Clear(vg::Rgb(255, 0, 255));
  ctx.BeginFrame(redrawn, 400, 300, kScale, boxes);
  DrawScene(ctx);
  ctx.EndFrame();
  for (const vg::PixelBox& box : boxes) {
    const vg::PixelBox inside{box.x0, box.y0, std::min(box.x1, 1000), std::min(box.y1, 750)};
    EXPECT_EQ(WorstDifference(whole, redrawn, inside), 0) << box.x0 << "," << box.y0;
  }
  EXPECT_EQ(redrawn.PixelAt(100, 100), stale);  // outside every box
  EXPECT_EQ(redrawn.PixelAt(436, 341), stale);
}

TEST_F(VgTest, AFrameThatDrawsLittleLeavesTheRestAsItWas) {
  vg::Image image(1000, 750);
  ctx.BeginFrame(image, 400, 300, 2.5f);
  DrawScene(ctx);
  ctx.EndFrame();
  const vg::Pixel before = image.PixelAt(100, 100);
  // A redraw of one small area, as a window redraws one changed control.
  ctx.BeginFrame(image, 400, 300, 2.5f);
  ctx.Scissor(300, 20, 60, 30);
  ctx.BeginPath();
  ctx.Rect(0, 0, 400, 300);
  ctx.FillColor(vg::Rgb(255, 0, 255));
  ctx.Fill();
  ctx.EndFrame();
  EXPECT_EQ(image.PixelAt(100, 100), before);
  EXPECT_EQ(image.PixelAt(800, 90), (vg::Pixel{255, 0, 255, 255}));
}

}  // namespace
}  // namespace vg_test
