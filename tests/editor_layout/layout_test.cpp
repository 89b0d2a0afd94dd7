// The editor's window and layout: which controls exist with which tags, groups and rects, which of them show in each
// view, the sizes of the views, and the scale.
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "editor/controls.h"
#include "editor/display_model.h"
#include "editor/overlay_control.h"
#include "editor/resize_grip_control.h"
#include "language/language_file.h"
#include "language/language_setting.h"
#include "layout_fixture.h"

namespace layout_test {
namespace {

using korvelin::OverlayPage;

TEST_F(LayoutTest, TheLayoutAttachesEveryControlWithItsTagGroupAndRects) {
  fw::Graphics& ui = Open();
  EXPECT_EQ(ui.Width(), 840);
  EXPECT_EQ(ui.Height(), 468);
  ASSERT_EQ(ui.NControls(), 10);

  struct Case {
    int index;  // attach order, bottom to top
    int tag;
    const char* group;
    fw::Rect draw;
    fw::Rect hit;
  };
  const Case cases[] = {
      {0, 0, "", {0, 0, 840, 468}, {0, 0, 840, 468}},
      {1, 1, "main", {16, 255, 603, 413}, {48, 287, 571, 381}},
      {2, 2, "main", {581, 274, 810, 397}, {595, 288, 796, 383}},
      {3, 4, "main", {604, 122, 788, 182}, {604, 122, 788, 182}},
      {4, 5, "overlay", {44, 78, 798, 383}, {44, 78, 798, 383}},
      {5, fw::kNoTag, "settings", {338, 239, 400, 277}, {342, 243, 396, 273}},
      {6, fw::kNoTag, "settings", {212, 277, 392, 303}, {212, 277, 392, 303}},
      {7, 3, "settings", {640, 149, 774, 175}, {640, 149, 774, 175}},
      {8, 11, "", {764, 41, 793, 70}, {764, 41, 793, 70}},
      {9, 12, "", {294, 14, 316, 36}, {294, 14, 316, 36}},
  };
  for (const Case& c : cases) {
    const fw::Control* control = ui.GetControl(c.index);
    ASSERT_NE(control, nullptr) << c.index;
    EXPECT_EQ(control->GetTag(), c.tag) << c.index;
    EXPECT_EQ(control->GetGroup(), c.group) << c.index;
    EXPECT_EQ(control->GetRECT(), c.draw) << c.index;
    EXPECT_EQ(control->GetTargetRECT(), c.hit) << c.index;
  }
  EXPECT_NE(dynamic_cast<korvelin::DisplayControl*>(ui.GetControl(0)), nullptr);
  EXPECT_TRUE(ui.GetControl(0)->GetIgnoreMouse());
  EXPECT_NE(dynamic_cast<korvelin::MainButtonControl*>(ui.GetControl(1)), nullptr);
  EXPECT_NE(dynamic_cast<korvelin::OverlayControl*>(ui.GetControl(4)), nullptr);
  EXPECT_EQ(ui.GetControl(1)->GetParamIdx(), korvelin::kParamTimerRunning);
  EXPECT_EQ(ui.GetControl(5)->GetParamIdx(), korvelin::kParamProjectNameFromDaw);
  EXPECT_EQ(ui.GetControl(6)->GetParamIdx(), korvelin::kParamDateFormat);

  auto* grip = dynamic_cast<korvelin::ResizeGripControl*>(ui.GetCornerResizer());
  ASSERT_NE(grip, nullptr);
  EXPECT_EQ(grip->GetRECT(), (fw::Rect{819, 447, 839, 467}));
  EXPECT_EQ(ui.MinScale(), 0.75f);
  EXPECT_EQ(ui.MaxScale(), 2.0f);

  // An editor is laid out once.
  plugin->LayoutEditor(ui);
  EXPECT_EQ(ui.NControls(), 10);
}

TEST_F(LayoutTest, ControlsShowTheParameterValuesTheyAreBoundTo) {
  plugin->GetParam(korvelin::kParamTimerRunning)->Set(1.0);
  plugin->GetParam(korvelin::kParamDateFormat)->Set(2.0);
  fw::Graphics& ui = Open();
  EXPECT_EQ(ui.GetControl(1)->GetValue(), 1.0);
  EXPECT_EQ(ui.GetControl(5)->GetValue(), 1.0) << "\"Project name from DAW\" is on by default";
  EXPECT_EQ(ui.GetControl(6)->GetValue(), 1.0);

  // A restored state leaves the timer paused, and the open editor's button follows.
  std::vector<std::uint8_t> bytes;
  {
    fw::ByteChunk chunk;
    ASSERT_TRUE(plugin->SerializeState(chunk));
    bytes.assign(chunk.Bytes().begin(), chunk.Bytes().end());
  }
  ASSERT_GT(plugin->UnserializeState(fw::ByteChunk(bytes), 0), 0);
  EXPECT_EQ(ui.GetControl(1)->GetValue(), 0.0);
}

// What each combination of the page flags shows.
TEST_F(LayoutTest, EachViewShowsItsGroupsAndItsViewSwitch) {
  Open();
  korvelin::OverlayViewState vs;
  struct Case {
    const char* name;
    std::function<void(korvelin::Korvelin&)> go;
    bool main, overlay, settings, toCompact, toFull;
    int width, height;
  };
  const Case cases[] = {
      {"main page", [](korvelin::Korvelin&) {}, true, false, false, true, false, 840, 468},
      {"overlay, settings", [](korvelin::Korvelin& k) { k.OpenSettings(); }, false, true, true, true, false, 840, 468},
      {"language list open", [](korvelin::Korvelin& k) { k.SetLanguageListOpen(true); }, false, true, false, true,
       false, 840, 468},
      {"language list closed", [](korvelin::Korvelin& k) { k.SetLanguageListOpen(false); }, false, true, true, true,
       false, 840, 468},
      {"work log page", [](korvelin::Korvelin& k) { k.SelectPage(static_cast<int>(OverlayPage::WorkLog)); }, false,
       true, false, true, false, 840, 468},
      {"team page", [](korvelin::Korvelin& k) { k.SelectPage(static_cast<int>(OverlayPage::Team)); }, false, true,
       false, true, false, 840, 468},
      {"closed overlay", [&vs](korvelin::Korvelin& k) { k.CloseOverlay(vs); }, true, false, false, true, false, 840,
       468},
      {"settings again", [](korvelin::Korvelin& k) { k.OpenSettings(); }, false, true, false, true, false, 840, 468},
      {"compact", [](korvelin::Korvelin& k) { k.ShowCompactView(); }, false, false, false, false, true, 330, 96},
      {"full again", [](korvelin::Korvelin& k) { k.ShowFullView(); }, true, false, false, true, false, 840, 468},
  };
  for (const Case& c : cases) {
    c.go(*plugin);
    EXPECT_EQ(GroupVisible("main"), c.main) << c.name;
    EXPECT_EQ(GroupVisible("overlay"), c.overlay) << c.name;
    EXPECT_EQ(GroupVisible("settings"), c.settings) << c.name;
    EXPECT_EQ(Visible(korvelin::kTagCompactSwitch), c.toCompact) << c.name;
    EXPECT_EQ(Visible(korvelin::kTagFullSwitch), c.toFull) << c.name;
    EXPECT_TRUE(Visible(korvelin::kTagDisplay)) << c.name;
    EXPECT_EQ(Ui().Width(), c.width) << c.name;
    EXPECT_EQ(Ui().Height(), c.height) << c.name;
    EXPECT_EQ(Tagged(korvelin::kTagDisplay).GetRECT(), (fw::Rect{0, 0, float(c.width), float(c.height)})) << c.name;
    auto& display = dynamic_cast<korvelin::DisplayControl&>(Tagged(korvelin::kTagDisplay));
    EXPECT_EQ(display.Model().compact, c.width == 330) << c.name;
  }
  // "settings again" opened the overlay on the page it showed last: the team page.
  EXPECT_EQ(plugin->CurrentOverlayPage(), OverlayPage::Team);
}

TEST_F(LayoutTest, ClicksOnTheSwitchesAndTheSettingsButtonChangeTheView) {
  Open();
  Click(778, 55);  // the compact switch on the full view
  EXPECT_TRUE(plugin->Compact());
  EXPECT_EQ(Ui().Width(), 330);
  Click(305, 25);  // the full switch on the compact view
  EXPECT_FALSE(plugin->Compact());
  EXPECT_EQ(Ui().Width(), 840);

  // The settings button removes a status message that is still showing.
  korvelin::OverlayViewState vs;
  plugin->UnlinkTeamFile(vs);
  ASSERT_NE(plugin->StatusText(), nullptr);
  Click(700, 330);
  EXPECT_TRUE(plugin->OverlayOpen());
  EXPECT_EQ(plugin->StatusText(), nullptr);

  // The compact view closes the overlay: back in the full view the main page shows.
  plugin->ShowCompactView();
  EXPECT_FALSE(plugin->OverlayOpen());
  plugin->ShowFullView();
  EXPECT_TRUE(GroupVisible("main"));
  EXPECT_FALSE(GroupVisible("overlay"));
}

// The language list has one record, the plug-in's: whatever closes it closes it for the overlay's drawing and hit
// test too, so the list is never drawn under the settings controls, nor are they hidden without it.
TEST_F(LayoutTest, TheLanguageListClosesWithEveryViewChange) {
  Open();
  vg::Image image(840, 468);
  auto listDrawn = [&] {
    Ui().Draw(image, 1.0f, true);
    return dynamic_cast<korvelin::OverlayControl&>(Tagged(korvelin::kTagOverlay)).Snapshot().languageListOpen;
  };
  auto openList = [&] {
    Click(700, 330);  // SETTINGS
    Click(300, 320);  // the language field
    ASSERT_TRUE(plugin->LanguageListOpen());
    ASSERT_TRUE(listDrawn());
    ASSERT_FALSE(GroupVisible("settings"));
  };

  openList();
  Click(778, 55);   // to the compact view
  Click(305, 25);   // back to the full view
  Click(700, 330);  // SETTINGS
  EXPECT_FALSE(plugin->LanguageListOpen());
  EXPECT_FALSE(listDrawn());
  EXPECT_TRUE(GroupVisible("settings"));
  const double dateFormat = Param(korvelin::kParamDateFormat);
  Click(300, 143 + 26 * 5 + 10);  // where "Italiano" would be: the date selector, which is shown, takes it
  EXPECT_NE(Param(korvelin::kParamDateFormat), dateFormat);
  EXPECT_NE(korvelin::LanguageSetting().load(), korvelin::kLanguageItalian);

  // Closing the editor with the list open: the new editor shows the settings page whole.
  Click(300, 320);
  ASSERT_TRUE(plugin->LanguageListOpen());
  plugin->CloseEditor();
  Open();
  EXPECT_FALSE(plugin->LanguageListOpen());
  EXPECT_FALSE(listDrawn());
  EXPECT_TRUE(GroupVisible("settings"));
}

TEST_F(LayoutTest, AReopenedWindowKeepsTheViewButStartsOnTheSettingsPage) {
  Open();
  plugin->OpenSettings();
  plugin->SelectPage(static_cast<int>(OverlayPage::Team));
  plugin->CloseEditor();
  Open();
  EXPECT_TRUE(plugin->OverlayOpen());
  EXPECT_EQ(plugin->CurrentOverlayPage(), OverlayPage::Settings);
  EXPECT_TRUE(GroupVisible("overlay"));
  EXPECT_TRUE(GroupVisible("settings"));

  // Opened in the compact view, the window is compact as it opens.
  plugin->ShowCompactView();
  plugin->CloseEditor();
  fw::Graphics& ui = Open();
  EXPECT_EQ(ui.Width(), 330);
  EXPECT_EQ(ui.Height(), 96);
  EXPECT_FALSE(GroupVisible("main"));
  EXPECT_TRUE(Visible(korvelin::kTagFullSwitch));
  EXPECT_FALSE(Visible(korvelin::kTagCompactSwitch));
}

TEST_F(LayoutTest, TheIdleTickRestoresTheViewSizeAtTheCurrentScale) {
  fw::Graphics& ui = Open();
  ui.Resize(500, 300, 1.25f, false);  // a host that gives the window another size
  plugin->OnIdle();
  EXPECT_EQ(ui.Width(), 840);
  EXPECT_EQ(ui.Height(), 468);
  EXPECT_EQ(ui.DrawScale(), 1.25f);

  plugin->ShowCompactView();
  ui.Resize(840, 468, 1.25f, false);
  plugin->OnIdle();
  EXPECT_EQ(ui.Width(), 330);
  EXPECT_EQ(ui.Height(), 96);
}

TEST_F(LayoutTest, AScaleRestoredWhileTheWindowIsOpenAppliesAtTheNextTick) {
  // A state saved by an editor at scale 1.5.
  fw::ByteChunk saved;
  {
    auto other = Make();
    other->OpenEditor()->Resize(840, 468, 1.5f, false);
    ASSERT_TRUE(other->SerializeState(saved));
  }
  fw::Graphics& ui = Open();
  ASSERT_GT(plugin->UnserializeState(saved, 0), 0);
  EXPECT_EQ(plugin->PendingScale(), 1.5f);
  EXPECT_EQ(ui.DrawScale(), 1.0f) << "not before the tick";
  plugin->OnIdle();
  EXPECT_EQ(ui.DrawScale(), 1.5f);
  EXPECT_EQ(ui.Width(), 840);
  EXPECT_EQ(plugin->PendingScale(), 0.0f);
}

TEST_F(LayoutTest, DraggingTheCornerKeepsTheScaleWithinItsRange) {
  fw::Graphics& ui = Open();
  ui.OnMouseDown(830, 458);
  ui.OnMouseDrag(5000, 5000, 4170, 4542);
  EXPECT_EQ(ui.DrawScale(), 2.0f);
  ui.OnMouseDrag(10, 10, -4990, -4990);
  EXPECT_EQ(ui.DrawScale(), 0.75f);
  ui.OnMouseUp(10, 10);
  EXPECT_EQ(ui.Width(), 840) << "the design size stays";
}

TEST_F(LayoutTest, TheLayoutReadsTheLanguageFileAgain) {
  const std::string path = korvelin::LanguageFilePath();
  ASSERT_FALSE(path.empty());
  ASSERT_TRUE(korvelin::SaveLanguageSetting(korvelin::kLanguageEnglish, path));
  auto reader = Make();
  ASSERT_EQ(korvelin::LanguageSetting().load(), korvelin::kLanguageEnglish);
  {
    std::ofstream file(path, std::ios::trunc);
    file << "de\n";  // another instance chose German meanwhile
  }
  reader->OpenEditor();
  EXPECT_EQ(korvelin::LanguageSetting().load(), korvelin::kLanguageGerman);
  ASSERT_TRUE(korvelin::SaveLanguageSetting(korvelin::kLanguageSystem, path));
}

}  // namespace
}  // namespace layout_test
