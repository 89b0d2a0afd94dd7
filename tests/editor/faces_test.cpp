#include <cmath>
#include <numbers>

#include "editor/faces.h"
#include "editor/palette.h"
#include "editor_fixture.h"

namespace {

using editor_test::EditorFonts;
using editor_test::Near;
using korvelin::Box;

// Draws on an 840 x 468 canvas over an opaque background, at scale 1 or 2, and reads pixels in design units.
class Faces : public EditorFonts {
 protected:
  template <typename Draw>
  void Render(float scale, vg::Color background, Draw draw) {
    image_ = std::make_unique<vg::Image>(static_cast<int>(840 * scale), static_cast<int>(468 * scale));
    image_->Clear(background);
    scale_ = scale;
    vg.BeginFrame(*image_, 840, 468, scale);
    vg.Scissor(0, 0, 840, 468);  // as the editor base draws: clipped to the area being drawn
    draw();
    vg.EndFrame();
  }
  vg::Pixel At(float x, float y) const {
    return image_->PixelAt(static_cast<int>(std::floor(x * scale_)), static_cast<int>(std::floor(y * scale_)));
  }

  std::unique_ptr<vg::Image> image_;
  float scale_ = 1.0f;
};

const Box kMainFace{48, 287, 523, 94};
const Box kSettingsFace{595, 288, 201, 95};

TEST_F(Faces, MainButtonLabelKeepsItsSizeWhenItFits) {
  const korvelin::LabelLayout layout = korvelin::MainButtonLabelLayout(vg, kMainFace, "START TIMER");
  vg.FontFace("Saira");
  vg.FontSize(37.0f);
  ASSERT_LE(korvelin::SpacedTextWidth(vg, "START TIMER", 5.5f), 402.0f);
  EXPECT_FLOAT_EQ(layout.size, 37.0f);
  EXPECT_FLOAT_EQ(layout.spacing, 5.5f);
  EXPECT_FLOAT_EQ(layout.iconX, 309.5f - (layout.width + 61.0f) / 2.0f - 6.0f);
}

TEST_F(Faces, MainButtonLabelTooWideShrinksWithItsSpacing) {
  const char* label = "ARRÊTER LE CHRONOMÈTRE MAINTENANT";
  vg.FontFace("Saira");
  vg.FontSize(37.0f);
  const float width0 = korvelin::SpacedTextWidth(vg, label, 5.5f);
  ASSERT_GT(width0, 402.0f);
  const korvelin::LabelLayout layout = korvelin::MainButtonLabelLayout(vg, kMainFace, label);
  EXPECT_FLOAT_EQ(layout.size, 37.0f * 402.0f / width0);
  EXPECT_FLOAT_EQ(layout.spacing, 5.5f * layout.size / 37.0f);
  EXPECT_NEAR(layout.width, 402.0f, 1.0f);
  // Icon and label stay centred together, 6 units left of the centre.
  EXPECT_NEAR(layout.iconX + (layout.width + 61.0f) / 2.0f, 309.5f - 6.0f, 1e-3f);
}

TEST_F(Faces, SettingsSpacingShrinksBeforeTheSize) {
  vg.FontFace("Saira");
  vg.FontSize(24.0f);
  const float avail = 201.0f - 76.0f;
  for (const char* label : {"SETTINGS", "EINSTELLUNGEN", "RÉGLAGES", "IMPOSTAZIONI"}) {
    vg.FontSize(24.0f);
    const float width0 = korvelin::SpacedTextWidth(vg, label, 0.0f);
    const float n = static_cast<float>(std::string_view(label).size());
    float sp = 4.0f;
    if (width0 + (n - 1) * 4.0f > avail) sp = std::max((avail - width0) / (n - 1), 1.5f);
    const float width1 = korvelin::SpacedTextWidth(vg, label, sp);
    const float size = width1 > avail ? 24.0f * avail / width1 : 24.0f;
    const korvelin::LabelLayout layout = korvelin::SettingsButtonLabelLayout(vg, kSettingsFace, label);
    EXPECT_FLOAT_EQ(layout.size, size) << label;
    EXPECT_FLOAT_EQ(layout.spacing, sp * size / 24.0f) << label;
    EXPECT_GE(layout.spacing * 24.0f / layout.size, 1.5f - 1e-4f) << label;
    EXPECT_LE(layout.width, avail + 0.5f) << label;
    EXPECT_NEAR(layout.iconX + (layout.width + 48.0f) / 2.0f, 695.5f, 1e-3f) << label;
  }
  // Bytes, not glyphs, share the room: an accented label gets a little less spacing than its glyphs would give.
  vg.FontSize(24.0f);
  const float plain = korvelin::SpacedTextWidth(vg, "RÉGLAGES", 0.0f);
  const float boxWidth = 76.0f + plain + 7.0f * 2.5f;  // room for 2.5 between its 8 glyphs
  const korvelin::LabelLayout narrow = korvelin::SettingsButtonLabelLayout(vg, {0, 0, boxWidth, 95}, "RÉGLAGES");
  const float byGlyphs = (boxWidth - 76.0f - plain) / 7.0f;
  ASSERT_GT(byGlyphs, 1.5f);
  EXPECT_LT(narrow.spacing * 24.0f / narrow.size, byGlyphs);
}

TEST_F(Faces, SegmentLabelShrinksToTheSegment) {
  EXPECT_FLOAT_EQ(korvelin::SegmentLabelSize(vg, "D.M.Y", 60.0f), 19.0f);
  vg.FontFace("Saira");
  vg.FontSize(19.0f);
  const float w = korvelin::SpacedTextWidth(vg, "DD.MM.YYYY", 0.0f);
  EXPECT_FLOAT_EQ(korvelin::SegmentLabelSize(vg, "DD.MM.YYYY", 40.0f), 19.0f * 28.0f / w);
  EXPECT_FLOAT_EQ(korvelin::SegmentLabelSize(vg, "DD.MM.YYYY", 10.0f), 19.0f);  // no room at all: no shrinking
}

TEST_F(Faces, ToggleKnobMovesAndGlowsOnlyWhenOn) {
  const Box face{346, 247, 46, 22};
  for (float scale : {1.0f, 2.0f}) {
    Render(scale, vg::Rgb(0, 0, 0), [&] { korvelin::DrawToggleFace(vg, face, true, false); });
    EXPECT_TRUE(Near(At(381, 258), 62, 232, 242)) << scale;
    EXPECT_TRUE(Near(At(352, 258), 14, 60, 66)) << scale;  // the track, beyond the knob's glow
    Render(scale, vg::Rgb(0, 0, 0), [&] { korvelin::DrawToggleFace(vg, face, false, false); });
    EXPECT_TRUE(Near(At(357, 258), 130, 133, 138)) << scale;
    EXPECT_TRUE(Near(At(381, 258), 36, 38, 42)) << scale;
    EXPECT_TRUE(Near(At(346 - 4, 258), 0, 0, 0)) << scale;  // no glow when off
  }
}

TEST_F(Faces, ResetBodyFollowsItsState) {
  const Box face{640, 149, 134, 26};
  struct Case {
    bool armed, hovered;
    int r, g, b;
  };
  const Case cases[] = {{false, false, 34, 36, 40}, {false, true, 44, 46, 50}, {true, true, 70, 30, 26}};
  for (const Case& c : cases) {
    Render(1.0f, vg::Rgb(0, 0, 0), [&] { korvelin::DrawResetFace(vg, face, c.armed, c.hovered); });
    EXPECT_TRUE(Near(At(700, 151), c.r, c.g, c.b)) << c.armed << c.hovered;
  }
}

TEST_F(Faces, SegmentedShowsSelectionAndHover) {
  const Box face{212, 277, 180, 26};
  const char* labels[] = {"D.M.Y", "Y-M-D", "M/D/Y"};
  Render(2.0f, vg::Rgb(0, 0, 0), [&] { korvelin::DrawSegmentedFace(vg, face, labels, 3, 0, 2); });
  EXPECT_TRUE(Near(At(242, 280), 14, 60, 66));
  EXPECT_TRUE(Near(At(302, 280), 26, 28, 31));
  EXPECT_TRUE(Near(At(362, 280), 40, 42, 46));
  // Hovering the selected segment shows only the selected look.
  Render(2.0f, vg::Rgb(0, 0, 0), [&] { korvelin::DrawSegmentedFace(vg, face, labels, 3, 1, 1); });
  EXPECT_TRUE(Near(At(302, 280), 14, 60, 66));
  EXPECT_TRUE(Near(At(242, 280), 26, 28, 31));
}

TEST_F(Faces, MainButtonBodyGlowAndItsEnd) {
  for (float scale : {1.0f, 2.0f}) {
    // After other faces: the glow must not depend on what earlier drawing left behind in the context.
    Render(scale, vg::Rgb(0, 0, 0), [&] {
      korvelin::DrawMainButtonFace(vg, {48, 20, 523, 94}, false, false, false);
      korvelin::DrawSettingsButtonFace(vg, {620, 20, 201, 95}, false, false);
      korvelin::DrawMainButtonFace(vg, kMainFace, true, false, false);
    });
    // Body: halfway down the vertical gradient, deeper inside than the edge tint reaches.
    EXPECT_TRUE(Near(At(60, 334), 14, 38, 41, 3)) << scale;
    // The glow is there just outside, and gone beyond its feather on every side.
    EXPECT_GT(At(43, 334).g, 5) << scale;
    // The glow fades alike on the left and on the right, above and below.
    for (float out : {2.0f, 6.0f, 10.0f, 13.5f}) {
      // Pixels whose centres lie `out` + half a pixel beyond each edge.
      const float before = out + 1.0f / scale;
      const vg::Pixel left = At(48 - before, 334);
      EXPECT_TRUE(Near(At(571 + out, 334), left.r, left.g, left.b, 1)) << scale << " at " << out;
      EXPECT_TRUE(Near(At(300, 381 + out), left.r, left.g, left.b, 1)) << scale << " at " << out;
      EXPECT_TRUE(Near(At(300, 287 - before), left.r, left.g, left.b, 1)) << scale << " at " << out;
      // Near the corners too: the right end of the glow above the body mirrors its left end.
      const vg::Pixel topLeft = At(54 - 1.0f / scale, 287 - before);
      EXPECT_TRUE(Near(At(565, 287 - before), topLeft.r, topLeft.g, topLeft.b, 1)) << scale << " at " << out;
    }
    for (auto [x, y] : {std::pair{26.0f, 334.0f},
                        {593.0f, 334.0f},
                        {300.0f, 265.0f},
                        {300.0f, 403.0f},
                        {590.0f, 400.0f},
                        {590.0f, 270.0f},
                        {28.0f, 400.0f}}) {
      EXPECT_TRUE(Near(At(x, y), 0, 0, 0, 0)) << scale << " at " << x << "," << y;
    }
    Render(scale, vg::Rgb(0, 0, 0), [&] { korvelin::DrawMainButtonFace(vg, kMainFace, false, false, false); });
    EXPECT_TRUE(Near(At(60, 334), 38, 32, 22, 3)) << scale;
    EXPECT_TRUE(Near(At(40, 334), 0, 0, 0, 0)) << scale;  // no glow when stopped
  }
}

TEST_F(Faces, SettingsGearHasAHoleAndTheShadowFades) {
  for (float scale : {1.0f, 2.0f}) {
    Render(scale, vg::Rgb(100, 100, 100), [&] { korvelin::DrawSettingsButtonFace(vg, kSettingsFace, false, false); });
    const korvelin::LabelLayout layout = korvelin::SettingsButtonLabelLayout(vg, kSettingsFace, "SETTINGS");
    const float gx = layout.iconX + 17.0f;
    const float cy = 288.0f + 47.5f;
    EXPECT_TRUE(Near(At(gx, cy), 42, 44, 48, 3)) << scale;  // the hole shows the body
    constexpr float kPi = std::numbers::pi_v<float>;
    EXPECT_TRUE(Near(At(gx + 15.0f * std::cos(kPi / 16), cy + 15.0f * std::sin(kPi / 16)), 150, 153, 158)) << scale;
    EXPECT_TRUE(Near(At(gx + 10.0f, cy), 150, 153, 158)) << scale;
    // The shadow darkens just below the body and is gone beyond its feather.
    EXPECT_LT(At(695, 288 + 95 + 2).r, 90) << scale;
    EXPECT_TRUE(Near(At(595 - 8, cy), 100, 100, 100, 1)) << scale;
    EXPECT_TRUE(Near(At(796 + 8, 288 + 95 + 12), 100, 100, 100, 1)) << scale;
  }
}

TEST_F(Faces, ButtonOutlineAndFillFollowTheFlags) {
  const Box b{100, 100, 120, 26};
  struct Case {
    bool hovered, active, enabled;
    int fill[3];
    int edge[3];  // the outer half of the outline, over the black background
  };
  const Case cases[] = {
      {false, false, true, {32, 34, 38}, {70, 73, 78}},
      {true, false, true, {44, 46, 50}, {56, 208, 217}},  // accent at alpha 230
      {false, true, true, {32, 34, 38}, {36, 136, 142}},  // accent at alpha 150
      {true, true, false, {32, 34, 38}, {50, 52, 56}},    // disabled ignores hovered and active
  };
  for (const Case& c : cases) {
    Render(2.0f, vg::Rgb(0, 0, 0), [&] { korvelin::DrawButton(vg, b, "OK", c.hovered, c.active, c.enabled); });
    EXPECT_TRUE(Near(At(104, 104), c.fill[0], c.fill[1], c.fill[2])) << c.hovered << c.active << c.enabled;
    EXPECT_TRUE(Near(At(99.6f, 113), c.edge[0], c.edge[1], c.edge[2])) << c.hovered << c.active << c.enabled;
  }
}

TEST_F(Faces, CardBodyAndWhatLiesBeyondIt) {
  Render(1.0f, vg::Rgb(100, 0, 0), [&] { korvelin::DrawCard(vg, {100, 100, 300, 200}); });
  // Deep inside, below the inner shade's reach: the vertical gradient halfway, 14,16,19 to 19,21,24.
  EXPECT_TRUE(Near(At(250, 200), 16, 18, 21, 2));
  // The inner shade, lowered by 3, darkens the top edge.
  EXPECT_LT(At(250, 102).g + 3, At(250, 120).g);
  EXPECT_TRUE(Near(At(97, 200), 100, 0, 0, 0));  // beyond the halo: the background
}

TEST_F(Faces, GripKeepsItsSizeOnScreen) {
  // At scale 2 the strokes sit 0.12 x 11 units in from the corner, inside a grip of 11 units.
  Render(2.0f, vg::Rgb(0, 0, 0), [&] { korvelin::DrawResizeGripFace(vg, 839, 467, 22, 2.0f, true, false); });
  const float s = 11.0f;
  const float d = (0.22f + 0.05f) * s;
  // The middle of the first stroke is accent; the corner itself stays clear.
  EXPECT_TRUE(Near(At(839 - (d + 0.12f * s) / 2.0f, 467 - (d + 0.12f * s) / 2.0f), 62, 232, 242, 40));
  EXPECT_TRUE(Near(At(838.5f, 466.5f), 0, 0, 0, 0));
}

}  // namespace
