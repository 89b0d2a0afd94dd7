#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlay_fixture.h"

namespace {

using korvelin::OverlayHit;
using korvelin::OverlayPage;
using overlay_test::Calls;
using overlay_test::OverlayFixture;

class Overlay : public OverlayFixture {
 protected:
  void GoTo(OverlayPage page) {
    Draw();
    Click(korvelin::TabTable().x[static_cast<std::size_t>(page)] + 5, 99);
    host.Take();
  }
};

TEST_F(Overlay, TabsSelectThePageAndCloseClosesThroughTheHost) {
  Draw();
  const korvelin::OverlayTabTable tabs = korvelin::TabTable();
  EXPECT_EQ(ClickCalls(tabs.x[2] + tabs.w[2] - 1, 99), (Calls{"SelectPage 2"}));
  EXPECT_EQ(Ui().page, OverlayPage::Team);
  EXPECT_EQ(ClickCalls(tabs.x[0] - 8, 99), (Calls{"SelectPage 0"}));
  EXPECT_EQ(Ui().page, OverlayPage::Settings);
  EXPECT_EQ(ClickCalls(700, 95), (Calls{"CloseOverlay"}));
  EXPECT_EQ(ClickCalls(700, 112), Calls{});
}

TEST_F(Overlay, ButtonsCallTheirOperations) {
  host.model.pdfLogoName = "logo.png";
  host.model.teamFileText = "log.txt  (Team)";
  host.model.rememberedAlbumName = "Demo";
  struct Case {
    OverlayPage page;
    float x, y;
    const char* call;
  };
  const Case cases[] = {
      {OverlayPage::Settings, 700, 226, "ChoosePdfLogo"}, {OverlayPage::Settings, 760, 226, "ClearPdfLogo"},
      {OverlayPage::WorkLog, 100, 350, "AddLogEntry"},    {OverlayPage::Team, 100, 280, "CreateTeamFile"},
      {OverlayPage::Team, 200, 280, "JoinTeamFile"},      {OverlayPage::Team, 350, 280, "UnlinkTeamFile"},
      {OverlayPage::Album, 100, 280, "NewAlbumTable"},    {OverlayPage::Album, 200, 280, "ChooseAlbumTable"},
      {OverlayPage::Album, 200, 320, "AddToAlbumTable"},
  };
  for (const Case& c : cases) {
    GoTo(c.page);
    EXPECT_EQ(ClickCalls(c.x, c.y), Calls{c.call}) << c.call;
  }
  host.model.albumName = "Demo";
  const Case linked[] = {{OverlayPage::Album, 100, 290, "OpenAlbumTable"},
                         {OverlayPage::Album, 200, 290, "ExportAlbumCsv"},
                         {OverlayPage::Album, 350, 290, "UnlinkAlbumTable"}};
  for (const Case& c : linked) EXPECT_EQ(ClickCalls(c.x, c.y), Calls{c.call}) << c.call;
  EXPECT_EQ(ClickCalls(420, 290), Calls{});
}

TEST_F(Overlay, LanguageListOpensAndAnyClickClosesIt) {
  EXPECT_EQ(ClickCalls(300, 320), (Calls{"SetLanguageListOpen 1"}));
  EXPECT_TRUE(Ui().languageListOpen);
  // Outside the list, even on CLOSE: the list closes, nothing else happens.
  EXPECT_EQ(ClickCalls(700, 95), (Calls{"SetLanguageListOpen 0"}));
  EXPECT_FALSE(Ui().languageListOpen);
  EXPECT_EQ(ClickCalls(300, 320), (Calls{"SetLanguageListOpen 1"}));
  EXPECT_EQ(ClickCalls(300, 143 + 26 * 2 + 10), (Calls{"SetLanguage 2", "SetLanguageListOpen 0"}));
  EXPECT_FALSE(Ui().languageListOpen);
}

TEST_F(Overlay, ExportMenuOpensFromItsButtonAndEveryClickClosesIt) {
  host.model.logRows = overlay_test::Rows(3);
  GoTo(OverlayPage::WorkLog);
  EXPECT_EQ(ClickCalls(700, 350), Calls{});
  EXPECT_TRUE(Ui().exportMenuOpen);
  EXPECT_EQ(ClickCalls(700, 350), Calls{});  // the button closes the menu and does not reopen it
  EXPECT_FALSE(Ui().exportMenuOpen);
  ClickCalls(700, 350);
  EXPECT_EQ(ClickCalls(600, 175), (Calls{"Export 0"}));
  EXPECT_FALSE(Ui().exportMenuOpen);
  ClickCalls(700, 350);
  EXPECT_EQ(ClickCalls(740, 215), (Calls{"Export 1 alt"}));
  ClickCalls(700, 350);
  EXPECT_EQ(ClickCalls(100, 350), Calls{});  // ADD ENTRY under the open menu only closes it
  EXPECT_FALSE(Ui().exportMenuOpen);
}

TEST_F(Overlay, RowsAddAndShowDeleted) {
  host.model.logRows = overlay_test::Rows(10);
  GoTo(OverlayPage::WorkLog);
  ui.OnMouseWheel(400, 200, -1);
  ui.OnMouseWheel(400, 200, -1);
  EXPECT_EQ(ClickCalls(760, 146 + 26 + 5), (Calls{"DeleteLogEntry row3"}));  // line 1 at scroll 2
  EXPECT_EQ(ClickCalls(100, 350), (Calls{"AddLogEntry"}));
  EXPECT_EQ(Ui().logScroll, 0);
  ClickCalls(250, 350);
  EXPECT_TRUE(Ui().showDeleted);
  Draw();
  EXPECT_TRUE(overlay->Snapshot().showDeleted);  // the fill sees the control's choice
  ClickCalls(250, 350);
  EXPECT_FALSE(Ui().showDeleted);
}

TEST_F(Overlay, WheelScrollsWithinItsLimits) {
  host.model.logRows = overlay_test::Rows(8);
  host.model.albumRows.resize(6);
  GoTo(OverlayPage::WorkLog);
  ui.OnMouseWheel(400, 200, 1);  // up at the top: stays at 0
  EXPECT_EQ(Ui().logScroll, 0);
  for (int i = 0; i < 5; ++i) ui.OnMouseWheel(400, 200, -1);
  EXPECT_EQ(Ui().logScroll, 1);  // the fill after each turn knows the rows: 8 rows scroll by at most one
  EXPECT_EQ(overlay->Snapshot().logScroll, 1);
  ClickCalls(700, 350);  // the open export menu stops the wheel
  ui.OnMouseWheel(400, 200, 1);
  EXPECT_EQ(Ui().logScroll, 1);
  ClickCalls(700, 350);

  GoTo(OverlayPage::Album);
  ui.OnMouseWheel(600, 200, -1);
  EXPECT_EQ(Ui().albumScroll, 0);  // six songs fit
  host.model.albumRows.resize(9);
  Draw();
  for (int i = 0; i < 5; ++i) ui.OnMouseWheel(600, 200, -1);
  EXPECT_EQ(Ui().albumScroll, 3);
  for (int i = 0; i < 5; ++i) ui.OnMouseWheel(600, 200, 1);
  EXPECT_EQ(Ui().albumScroll, 0);

  GoTo(OverlayPage::Team);
  ui.OnMouseWheel(600, 200, -1);
  EXPECT_EQ(Ui().albumScroll, 0);
  EXPECT_EQ(Ui().logScroll, 1);
}

TEST_F(Overlay, HoverRedrawsOnlyWhenTheElementChanges) {
  host.model.logRows = overlay_test::Rows(4);
  GoTo(OverlayPage::WorkLog);
  ui.OnMouseMove(400, 360);  // off the tab, over nothing
  Draw();
  ui.OnMouseMove(100, 150);
  EXPECT_EQ(Ui().hoverCode, OverlayHit::LogCell);
  EXPECT_EQ(Ui().hoverIndex, 0);
  EXPECT_EQ(Ui().hoverColumn, 0);
  EXPECT_EQ(ui.DirtyAreas(), (std::vector<fw::Rect>{{56, 146, 786, 172}}));  // the row's line only
  Draw();
  ui.OnMouseMove(120, 160);  // the same cell
  EXPECT_FALSE(ui.IsDirty());
  ui.OnMouseMove(120, 176);  // the next row: both lines
  EXPECT_EQ(ui.DirtyAreas(), (std::vector<fw::Rect>{{56, 146, 786, 172}, {56, 172, 786, 198}}));
  EXPECT_EQ(Ui().hoverIndex, 1);
  Draw();
  ui.OnMouseMove(500, 176);  // another column of that row
  EXPECT_TRUE(ui.IsDirty());
  EXPECT_EQ(Ui().hoverColumn, 5);
  Draw();
  ui.OnMouseMove(100, 354);  // from the row to a button
  EXPECT_EQ(ui.DirtyAreas(), (std::vector<fw::Rect>{{56, 172, 786, 198}, {58, 338, 190, 370}}));
  Draw();
  ui.OnMouseLeave();
  EXPECT_TRUE(ui.IsDirty());
  EXPECT_EQ(Ui().hoverCode, OverlayHit::None);
  EXPECT_EQ(Ui().hoverIndex, -1);
  EXPECT_EQ(Ui().hoverColumn, -1);
}

TEST_F(Overlay, TeamNameAndSongTitleEntries) {
  host.model.personName = "Mara";
  host.model.albumName = "Demo";
  host.model.songTitle = "Intro";
  GoTo(OverlayPage::Team);
  host.model.personName = "Mara K";  // the entry starts from a fresh fill, not from the last draw
  ClickCalls(300, 165);
  ASSERT_NE(ui.GetTextEntry(), nullptr);
  EXPECT_EQ(ui.GetTextEntry()->GetRect(), (fw::Rect{204, 153, 396, 177}));
  EXPECT_EQ(ui.GetTextEntry()->Text(), "Mara K");
  EXPECT_EQ(ui.GetTextEntry()->ValIdx(), korvelin::kTextEntryPersonName);
  ui.OnTextInput("Jo");
  ui.OnKeyDown(fw::Key::kEnter);
  EXPECT_EQ(host.Take(), (Calls{"SetPersonName [Jo]"}));

  GoTo(OverlayPage::Album);
  ClickCalls(200, 247);
  ASSERT_NE(ui.GetTextEntry(), nullptr);
  EXPECT_EQ(ui.GetTextEntry()->GetRect(), (fw::Rect{75, 235, 397, 259}));
  EXPECT_EQ(ui.GetTextEntry()->Text(), "Intro");
  EXPECT_EQ(ui.GetTextEntry()->ValIdx(), korvelin::kTextEntrySongTitle);
  ui.OnKeyDown(fw::Key::kBackspace);  // all selected: clears it
  ui.OnKeyDown(fw::Key::kEnter);
  EXPECT_EQ(host.Take(), (Calls{"SetSongTitle []"}));  // an empty text is handed on; the engine decides
}

TEST_F(Overlay, WorkLogCellEntries) {
  host.model.logRows = overlay_test::Rows(10);
  GoTo(OverlayPage::WorkLog);
  ui.OnMouseWheel(400, 200, -1);
  Draw();
  const korvelin::WorkLogEntry row2 = host.model.logRows[2];
  const float top = 146 + 26;  // row 2 lies on line 1 at scroll 1
  ClickCalls(600, top + 10);
  ASSERT_NE(ui.GetTextEntry(), nullptr);
  EXPECT_EQ(ui.GetTextEntry()->GetRect(), (fw::Rect{476, top + 2, 742, top + 24}));
  EXPECT_EQ(ui.GetTextEntry()->Text(), row2.comment);
  EXPECT_EQ(ui.GetTextEntry()->ValIdx(), korvelin::kTextEntryLogCell + 5);
  EXPECT_EQ(overlay->EditingRowId(), "row2");
  ui.OnKeyDown(fw::Key::kEscape);
  EXPECT_EQ(host.Take(), Calls{});  // a cancelled entry hands nothing on

  // Only the comment is kept by the engine: date, person, start, end and duration open no entry.
  for (float x : {100.0f, 200.0f, 300.0f, 350.0f, 420.0f}) {
    ClickCalls(x, top + 10);
    EXPECT_EQ(ui.GetTextEntry(), nullptr) << x;
  }

  ClickCalls(600, top + 10);
  ui.OnTextInput("vocals");
  ui.OnKeyDown(fw::Key::kEnter);
  EXPECT_EQ(host.Take(), (Calls{"SetLogCellText row2 5 [vocals]"}));

  // The wheel under an open entry keeps what was typed and closes it, before the rows move from under it.
  ClickCalls(600, top + 10);
  ui.OnTextInput("bass");
  ui.OnMouseWheel(400, 200, 1);
  EXPECT_EQ(ui.GetTextEntry(), nullptr);
  EXPECT_EQ(host.Take(), (Calls{"SetLogCellText row2 5 [bass]"}));
  EXPECT_EQ(Ui().logScroll, 0);
}

TEST_F(Overlay, CompletionsByKind) {
  Draw();
  overlay->OnTextEntryCompletion(nullptr, korvelin::kTextEntryPersonName);
  EXPECT_EQ(host.Take(), Calls{});
  EXPECT_FALSE(ui.IsDirty());  // no text: not even a redraw

  overlay->OnTextEntryCompletion("x", korvelin::kTextEntryLogCell + 5);  // no cell was opened
  overlay->OnTextEntryCompletion("x", 0);
  overlay->OnTextEntryCompletion("x", 3);
  EXPECT_EQ(host.Take(), Calls{});
  EXPECT_FALSE(ui.IsDirty());  // filled again, and nothing looks different

  overlay->OnTextEntryCompletion("Lea", korvelin::kTextEntryPersonName);
  overlay->OnTextEntryCompletion("", korvelin::kTextEntryPersonName);
  host.model.statusText = "UNLINKED - THE LOG STAYS AS IT IS";  // what the plug-in did shows at once
  overlay->OnTextEntryCompletion("Outro", korvelin::kTextEntrySongTitle);
  EXPECT_EQ(host.Take(), (Calls{"SetPersonName [Lea]", "SetPersonName []", "SetSongTitle [Outro]"}));
  EXPECT_TRUE(ui.IsDirty());
}

TEST_F(Overlay, WithoutAHostItDrawsAndTakesClicks) {
  auto* bare = static_cast<korvelin::OverlayControl*>(
      ui.AttachControl(std::make_unique<korvelin::OverlayControl>(nullptr, fw::Rect{44, 78, 798, 383})));
  Draw();
  for (float x : korvelin::TabTable().x) {
    Click(x + 5, 99);
    Draw();
    Click(300, 160);
    Click(700, 350);
    Click(300, 320);
    Click(300, 320);
  }
  ui.OnMouseWheel(400, 200, -1);
  EXPECT_EQ(bare->UiState().page, OverlayPage::Album);
  EXPECT_EQ(host.Take(), Calls{});  // the overlay below the bare one took no click
}

}  // namespace
