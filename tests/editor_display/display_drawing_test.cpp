// The display's measured layout (project name, rename label, clock cells) and the pixels whose colour is fixed.
#include <cmath>
#include <memory>
#include <string>

#include "editor/display_drawing.h"
#include "editor/palette.h"
#include "editor_fixture.h"
#include "fw/graphics.h"
#include "fw/offscreen_window.h"
#include "language/language_setting.h"
#include "language/translate.h"
#include "resources/fonts.h"

namespace {

using editor_test::EditorFonts;
using editor_test::Near;
using korvelin::DisplayModel;
using korvelin::DisplayStatus;

class DisplayDrawing : public EditorFonts {
 protected:
  DisplayDrawing() : saved_(korvelin::LanguageSetting().exchange(korvelin::kLanguageEnglish)) {}
  ~DisplayDrawing() override { korvelin::LanguageSetting().store(saved_); }

  float Width28(const std::string& text) {
    vg.FontFace("Saira");
    vg.FontSize(28.0f);
    return vg.TextAdvance(text);
  }

 private:
  int saved_;
};

TEST_F(DisplayDrawing, ShortNameStaysOnOneLineAtFullSize) {
  const korvelin::ProjectNameLayout l = korvelin::LayoutProjectName(vg, "Night Drive");
  EXPECT_FALSE(l.twoLines);
  EXPECT_FLOAT_EQ(l.size, 28.0f);
  EXPECT_EQ(l.firstLine, "Night Drive");
  EXPECT_TRUE(l.secondLine.empty());
}

TEST_F(DisplayDrawing, LongNameWithoutBlanksShrinksToSeventeenThenShortens) {
  const std::string slightly = "SupercalifragilisticExpi";  // wider than 172 at 28, fits between 17 and 28
  ASSERT_GT(Width28(slightly), 172.0f);
  ASSERT_LT(Width28(slightly) * 17.0f / 28.0f, 172.0f);
  korvelin::ProjectNameLayout l = korvelin::LayoutProjectName(vg, slightly);
  EXPECT_FALSE(l.twoLines);
  EXPECT_LT(l.size, 28.0f);
  EXPECT_GT(l.size, 17.0f);
  EXPECT_EQ(l.firstLine, slightly);

  const std::string longName = "SuperLongProjectNameWithoutAnyBlanksAtAll_v27_final";
  l = korvelin::LayoutProjectName(vg, longName);
  EXPECT_FALSE(l.twoLines);
  EXPECT_FLOAT_EQ(l.size, 17.0f);
  ASSERT_GE(l.firstLine.size(), 4u);
  EXPECT_EQ(l.firstLine.substr(l.firstLine.size() - 3), "...");
  EXPECT_EQ(longName.rfind(l.firstLine.substr(0, l.firstLine.size() - 3), 0), 0u);
  vg.FontSize(17.0f);
  EXPECT_LE(vg.TextAdvance(l.firstLine), 172.0f);
}

TEST_F(DisplayDrawing, NameWithBlanksWrapsAtTwentyIntoTwoLines) {
  // Two rows: the second is the second row itself.
  const std::string twoRows = "Summer Anthem Radio Edit Mix";
  ASSERT_GT(Width28(twoRows) * 28.0f / 21.0f, 172.0f);
  korvelin::ProjectNameLayout l = korvelin::LayoutProjectName(vg, twoRows);
  EXPECT_TRUE(l.twoLines);
  EXPECT_FLOAT_EQ(l.size, 20.0f);
  EXPECT_EQ(l.firstLine + " " + l.secondLine, twoRows);

  // More than two rows: the second line runs to the end of the text and ends in "...".
  const std::string longName = "The Very Long Album Opener Final Mix With Strings And Extra Brass Version 12";
  l = korvelin::LayoutProjectName(vg, longName);
  EXPECT_TRUE(l.twoLines);
  EXPECT_EQ(longName.rfind(l.firstLine, 0), 0u);
  ASSERT_GE(l.secondLine.size(), 4u);
  EXPECT_EQ(l.secondLine.substr(l.secondLine.size() - 3), "...");
  vg.FontSize(20.0f);
  EXPECT_LE(vg.TextAdvance(l.firstLine), 172.0f);
  EXPECT_LE(vg.TextAdvance(l.secondLine), 172.0f);
  const std::string secondStart = l.secondLine.substr(0, l.secondLine.size() - 3);
  EXPECT_NE(longName.find(secondStart, l.firstLine.size()), std::string::npos);
}

TEST_F(DisplayDrawing, ModerateNameWithBlanksTakesTheOneLineFormWhenItIsNarrow) {
  // The one-line test allows for 28 / 21 of the width at 28: "Night Drive" passes, a wider name with blanks wraps
  // even when it would fit at a smaller size.
  const std::string name = "Night Drive Demo";
  const bool oneLine = Width28(name) * 28.0f / 21.0f <= 172.0f;
  EXPECT_EQ(korvelin::LayoutProjectName(vg, name).twoLines, !oneLine);
}

TEST_F(DisplayDrawing, EmptyNameShowsThePlaceholderThroughTheSameRule) {
  // The panel lays out the translated placeholder; in English it fits one line.
  const korvelin::ProjectNameLayout l = korvelin::LayoutProjectName(vg, korvelin::Translate("Click to name"));
  EXPECT_EQ(l.firstLine, "Click to name");
}

TEST_F(DisplayDrawing, RenameLabelIsAtMostNinetyWide) {
  for (int lang = korvelin::kLanguageEnglish; lang <= korvelin::kLanguageItalian; ++lang) {
    SCOPED_TRACE(lang);
    korvelin::LanguageSetting().store(lang);
    vg.FontFace("Saira");
    vg.FontSize(12.0f);
    const float w = korvelin::SpacedTextWidth(vg, korvelin::Translate("RENAME"), 2.4f);
    EXPECT_FLOAT_EQ(korvelin::RenameLeft(vg), 780.0f - std::min(w, 90.0f));
    EXPECT_GE(korvelin::RenameLeft(vg), 690.0f);
  }
}

TEST_F(DisplayDrawing, ClockDigitsStandInFixedCells) {
  vg.FontFace("SairaMedium");
  const float a = korvelin::ClockFigureWidth(vg, "00:00:00", 150.0f, 3.0f);
  EXPECT_FLOAT_EQ(korvelin::ClockFigureWidth(vg, "11:11:11", 150.0f, 3.0f), a);
  EXPECT_FLOAT_EQ(korvelin::ClockFigureWidth(vg, "87:59:42", 150.0f, 3.0f), a);
  // Six digit cells, two colons of 0.42 cell, seven gaps.
  const float cell = (a - 7.0f * 3.0f) / (6.0f + 2.0f * 0.42f);
  float widest = 0.0f;
  vg.FontSize(150.0f);
  for (char d = '0'; d <= '9'; ++d) widest = std::max(widest, vg.TextAdvance(std::string(1, d)));
  EXPECT_NEAR(cell, widest, 1e-3f);
  // A hundred hours adds one cell and one gap; the strip's figure is not shrunk.
  EXPECT_NEAR(korvelin::ClockFigureWidth(vg, "100:00:00", 66.0f, 1.5f) -
                  korvelin::ClockFigureWidth(vg, "10:00:00", 66.0f, 1.5f),
              widest * 66.0f / 150.0f + 1.5f, 1e-2f);
}

// Renders a DisplayControl through the editor base and reads pixels in design units.
class DisplayPixels : public ::testing::TestWithParam<float> {
 protected:
  DisplayPixels() : saved_(korvelin::LanguageSetting().exchange(korvelin::kLanguageEnglish)) {}
  ~DisplayPixels() override { korvelin::LanguageSetting().store(saved_); }

  void Render(const DisplayModel& m) {
    const int w = m.compact ? 330 : 840;
    const int h = m.compact ? 96 : 468;
    graphics_ = std::make_unique<fw::Graphics>(w, h, GetParam());
    for (const auto& font : resources::EditorFonts()) graphics_->LoadFont(font.name, font.bytes);
    auto control = std::make_unique<korvelin::DisplayControl>(graphics_->GetBounds());
    control->Model() = m;
    control_ = control.get();
    graphics_->AttachControl(std::move(control), 0);
    window_ = std::make_unique<fw::OffscreenWindow>(*graphics_);
    image_ = &window_->Render(GetParam());
  }
  vg::Pixel At(float x, float y) const {
    return image_->PixelAt(static_cast<int>(std::floor(x * GetParam())), static_cast<int>(std::floor(y * GetParam())));
  }

  std::unique_ptr<fw::Graphics> graphics_;
  std::unique_ptr<fw::OffscreenWindow> window_;
  korvelin::DisplayControl* control_ = nullptr;
  const vg::Image* image_ = nullptr;

 private:
  int saved_;
};

TEST_P(DisplayPixels, ControlIgnoresTheMouseAndHasNoParameter) {
  Render(DisplayModel{});
  EXPECT_TRUE(control_->GetIgnoreMouse());
  EXPECT_EQ(control_->GetParamIdx(), fw::kNoParameter);
  EXPECT_EQ(graphics_->GetControlWithTag(0), control_);
}

TEST_P(DisplayPixels, FullPanelBackgroundAndCardsAndTheOverlayGap) {
  DisplayModel m;
  m.countsContinuously = true;
  Render(m);
  EXPECT_TRUE(Near(At(1, 1), 17, 19, 23));            // background, outside the shadow
  EXPECT_TRUE(Near(At(420, 33), 45, 47, 51, 3));      // top of the main card's gradient
  EXPECT_TRUE(Near(At(300, 430), 36, 38, 41, 3));     // near its bottom, under the rule
  if (GetParam() == 2.0f) {  // at scale 1 the two lines of the bottom rule share pixel rows
    EXPECT_TRUE(Near(At(420, 402.75f), 22, 23, 26, 3));
    EXPECT_TRUE(Near(At(420, 403.75f), 52, 54, 58, 3));
  }
  const vg::Pixel card = At(60, 250);                 // inside the left card: dark
  EXPECT_LT(card.r, 30);

  m.overlayOpen = true;
  Render(m);
  // Only the frame: the card area shows the main card's gradient.
  const vg::Pixel frameOnly = At(60, 250);
  EXPECT_GT(frameOnly.r, 35);
  EXPECT_TRUE(Near(At(1, 1), 17, 19, 23));
}

TEST_P(DisplayPixels, CompactStripDotShowsTheStatus) {
  struct Case {
    int status;
    vg::Color color;
  };
  const Case cases[] = {{0, korvelin::kColorAccent},
                        {1, korvelin::kColorAmber},
                        {2, korvelin::kColorTextDim},
                        {3, korvelin::kColorTextDim}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    DisplayModel m;
    m.compact = true;
    m.status = c.status;
    Render(m);
    ASSERT_EQ(image_->Width(), static_cast<int>(std::ceil(330 * GetParam())));
    EXPECT_TRUE(Near(At(22, 21), static_cast<int>(std::lround(c.color.r * 255)),
                     static_cast<int>(std::lround(c.color.g * 255)), static_cast<int>(std::lround(c.color.b * 255))));
    EXPECT_TRUE(Near(At(0.2f, 0.2f), 17, 19, 23, 3));  // the body's rounded corner leaves the background
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, DisplayPixels, ::testing::Values(1.0f, 2.0f));

}  // namespace
