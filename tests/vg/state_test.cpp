// State: save and restore bring back everything they cover, the stack has a fixed depth, and a frame starts from the
// defaults.

#include "vg_fixture.h"

namespace vg_test {
namespace {

class StateTest : public VgTest {};

TEST_F(StateTest, RestoreBringsBackPaintTransformStrokeAndText) {
  Begin(100, 100);
  ctx.FillColor(vg::Rgb(255, 0, 0));
  ctx.StrokeColor(vg::Rgb(0, 0, 255));
  ctx.StrokeWidth(2);
  ctx.FontFace("Michroma");
  ctx.FontSize(10);
  ctx.TextAlign(vg::kAlignLeft | vg::kAlignBaseline);
  // This advance is measured before Save, so that the font that Restore brings back can be
  // compared with it.
  const float advance = ctx.TextAdvance("ABC");

  ctx.Save();
  ctx.FillColor(vg::Rgb(0, 255, 0));
  ctx.StrokeColor(vg::Rgb(255, 255, 0));
  ctx.StrokeWidth(12);
  ctx.Translate(50, 0);
  ctx.Scale(3, 3);
  ctx.GlobalAlpha(0.2f);
  ctx.Scissor(0, 0, 1, 1);
  ctx.FontFace("Rajdhani");
  ctx.FontSize(30);
  ctx.TextAlign(vg::kAlignRight | vg::kAlignTop);
  // The depth starts at 1 with the base state, and the one Save makes it 2.
  EXPECT_EQ(ctx.StateDepth(), 2);
  ctx.Restore();

  EXPECT_EQ(ctx.StateDepth(), 1);
  // Restore removes the Translate and the Scale, giving an identity transform with sx 1 and tx 0.
  EXPECT_EQ(ctx.CurrentTransform().sx, 1.0f);
  EXPECT_EQ(ctx.CurrentTransform().tx, 0.0f);
  EXPECT_EQ(ctx.TextAdvance("ABC"), advance);
  ctx.BeginPath();
  ctx.Rect(10, 10, 30, 30);
  ctx.Fill();
  ctx.Stroke();
  End();
  EXPECT_TRUE(Near(At(25, 25), P(255, 0, 0)));   // fill colour, full alpha, no scissor
  EXPECT_TRUE(Near(At(10, 25), P(0, 0, 255)));   // stroke colour
  EXPECT_TRUE(Near(At(7, 25), kClear));          // stroke width 2 again
}

TEST_F(StateTest, StackHasAFixedDepthAndABottom) {
  // Saves beyond kMaxStates are ignored, so the depth stops at the cap.
  for (int i = 0; i < vg::Context::kMaxStates + 5; ++i) ctx.Save();
  EXPECT_EQ(ctx.StateDepth(), vg::Context::kMaxStates);
  // Extra Restores stop at the base state and never take the depth below 1.
  for (int i = 0; i < vg::Context::kMaxStates + 5; ++i) ctx.Restore();
  EXPECT_EQ(ctx.StateDepth(), 1);
}

TEST_F(StateTest, AFrameStartsFromTheDefaults) {
  Begin(50, 50);
  ctx.Save();
  ctx.Save();
  ctx.FillColor(vg::Rgb(0, 0, 0));
  ctx.Translate(20, 20);
  // The frame ends with two Saves, a black fill and a translate still in effect.
  End();
  Begin(50, 50);
  // The next Begin drops them all: the depth is 1 and there is no offset.
  EXPECT_EQ(ctx.StateDepth(), 1);
  EXPECT_EQ(ctx.CurrentTransform().tx, 0.0f);
  ctx.BeginPath();
  ctx.Rect(0, 0, 10, 10);
  ctx.Fill();  // the default fill is white
  End();
  EXPECT_TRUE(Near(At(5, 5), P(255, 255, 255)));
}

TEST_F(StateTest, ResetReturnsTheCurrentStateToTheDefaults) {
  ctx.Save();
  ctx.Translate(5, 5);
  ctx.FontSize(40);
  // Reset changes only the top state. The saved level below it stays, so the depth is still 2.
  ctx.Reset();
  EXPECT_EQ(ctx.StateDepth(), 2);
  EXPECT_EQ(ctx.CurrentTransform().tx, 0.0f);
  // The size is back to 16, since ascender minus descender equals the font size.
  EXPECT_NEAR(ctx.TextMetrics().ascender - ctx.TextMetrics().descender, 16.0f, 1e-3f);
}

}  // namespace
}  // namespace vg_test
