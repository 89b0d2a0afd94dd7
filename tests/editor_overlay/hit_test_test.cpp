/*
 * Checks HitTestOverlay point by point against the overlay's fixed geometry. Each case gives a
 * point and the result expected there, mostly pairs just inside and just outside an edge (165.9
 * against 166), so an off-by-one in any bound shows. The tests cover the tabs and CLOSE on every
 * page, each page's buttons and fields, elements that exist only in some model states, and how an
 * open language list or export menu swallows every other point. The fixture resets the shared tab
 * table first, because hit testing reads it and a test may replace it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/overlay_frame.h"
#include "editor/overlay_hit_test.h"
#include "fake_overlay_host.h"

namespace {

using korvelin::HitTestOverlay;
using korvelin::OverlayHit;
using korvelin::OverlayHitResult;
using korvelin::OverlayPage;
using korvelin::OverlayViewState;
using H = OverlayHit;

// A default-constructed want means the point must hit nothing.
struct Case {
  float x;
  float y;
  OverlayHitResult want;
};

// Prints the result as hit/index/column with the hit as its enum number, so a failure names both
// results.
std::string Describe(const OverlayHitResult& r) {
  return std::to_string(static_cast<int>(r.hit)) + "/" + std::to_string(r.index) + "/" + std::to_string(r.column);
}

void ExpectHits(const OverlayViewState& vs, const std::vector<Case>& cases) {
  // Every case is checked, so one run reports all failing points, not just the first.
  for (const Case& c : cases) {
    const OverlayHitResult got = HitTestOverlay(vs, c.x, c.y);
    EXPECT_EQ(got, c.want) << "at (" << c.x << ", " << c.y << ") got " << Describe(got) << " want " << Describe(c.want);
  }
}

// Only the page is set; no rows, logo, team file or album are present.
OverlayViewState Page(OverlayPage page) {
  OverlayViewState vs;
  vs.page = page;
  return vs;
}

class HitTest : public ::testing::Test {
 protected:
  // Every test starts from the table a process holds before its first overlay draw.
  HitTest() { korvelin::TabTable() = korvelin::OverlayTabTable{}; }
};

TEST_F(HitTest, TabsAndCloseOnEveryPage) {
  for (OverlayPage page : {OverlayPage::Settings, OverlayPage::WorkLog, OverlayPage::Team, OverlayPage::Album}) {
    // With the default table each tab zone runs from x-8 to x+w, e.g. tab 0 from 66-8 = 58 to
    // 66+100 = 166 and tab 3 up to 376+74 = 450, and from y 85 to 113; CLOSE covers 690 to 786 by
    // 86 to 112.
    ExpectHits(Page(page), {
                               {58, 99, {H::Tab, 0}},  // 8 units left of the label still hit
                               {57.9f, 99, {}},
                               {165.9f, 85, {H::Tab, 0}},
                               {166, 99, {}},  // between the tabs
                               {172, 99, {H::Tab, 1}},
                               {283, 112.9f, {H::Tab, 1}},
                               {290, 99, {H::Tab, 2}},
                               {449.9f, 99, {H::Tab, 3}},
                               {450, 99, {}},
                               {100, 84.9f, {}},
                               {100, 113, {}},
                               {690, 86, {H::Close}},
                               {785.9f, 111.9f, {H::Close}},
                               {700, 112, {}},  // below CLOSE, and no tab reaches x 700
                               {689.9f, 100, {}},
                               {786, 100, {}},
                           });
  }
}

TEST_F(HitTest, TabsFollowTheTableTheFrameWrote) {
  korvelin::TabLayout layout;
  layout.widths[0] = 40;
  layout.widths[1] = 40;
  layout.widths[2] = 40;
  layout.widths[3] = 300;
  // The hit test reads the shared table, not the defaults: with defaults, x 200 would be tab 1 and
  // x 500 would miss, whereas these widths put them in tabs 2 and 3.
  korvelin::TabTable() = korvelin::MakeTabTable(layout);
  ExpectHits(Page(OverlayPage::Team), {{100, 99, {H::Tab, 0}}, {200, 99, {H::Tab, 2}}, {500, 99, {H::Tab, 3}}});
}

TEST_F(HitTest, SettingsPage) {
  OverlayViewState vs = Page(OverlayPage::Settings);
  // The language field spans 212 to 392 by 309 to 335; the logo button begins at 640 by 213 to
  // 239.
  const std::vector<Case> common = {
      {212, 309, {H::LanguageField}},
      {391.9f, 334.9f, {H::LanguageField}},
      {211.9f, 320, {}},
      {300, 335, {}},
      {640, 213, {H::LogoChoose}},
      {740, 238.9f, {H::LogoChoose}},
      {774, 220, {}},
      {700, 239, {}},
      {400, 250, {}},
  };
  ExpectHits(vs, common);
  ExpectHits(vs, {{748, 226, {H::LogoChoose}}, {749, 226, {H::LogoChoose}}});  // no logo: no clear mark
  // With a logo name set, the strip from x 749 to 774 becomes the clear mark while 748 still
  // chooses; the common points must give the same results in both states.
  vs.pdfLogoName = "studio-logo.png";
  ExpectHits(vs, common);
  ExpectHits(vs, {{748, 226, {H::LogoChoose}}, {749, 226, {H::LogoClear}}, {773.9f, 226, {H::LogoClear}}});
}

TEST_F(HitTest, OpenLanguageListTakesEveryPoint) {
  OverlayViewState vs = Page(OverlayPage::Settings);
  vs.languageListOpen = true;
  vs.pdfLogoName = "logo.png";
  // An open list is tested before anything else: rows of 26 from y 143 between x 212 and 392, so
  // 143 + 26 = 169 begins row 1 and 143 + 6·26 = 299 is past row 5; y 139, above the first row's
  // top, still counts as row 0, and every point outside the rows hits nothing.
  ExpectHits(vs, {
                     {212, 139, {H::LanguageItem, 0}},  // above the first row's top still row 0
                     {300, 168.9f, {H::LanguageItem, 0}},
                     {300, 169, {H::LanguageItem, 1}},
                     {391.9f, 250, {H::LanguageItem, 4}},
                     {300, 298.9f, {H::LanguageItem, 5}},
                     {300, 299, {}},  // inside the panel, below the last row
                     {211.9f, 200, {}},
                     {392, 200, {}},
                     {300, 320, {}},  // the language field itself
                     {700, 100, {}},  // CLOSE
                     {70, 99, {}},    // a tab
                     {700, 226, {}},  // the logo
                 });
}

TEST_F(HitTest, WorkLogRowsColumnsAndButtons) {
  OverlayViewState vs = Page(OverlayPage::WorkLog);
  vs.logRows = overlay_test::Rows(5);
  vs.logScroll = 3;
  ExpectHits(vs, {
                     {100, 150, {H::LogCell, 3, 0}},
                     {56, 146, {H::LogCell, 3, 0}},
                     {163.9f, 160, {H::LogCell, 3, 0}},
                     {164, 160, {H::LogCell, 3, 1}},
                     {270, 160, {H::LogCell, 3, 2}},
                     {334, 160, {H::LogCell, 3, 3}},
                     {396, 160, {H::LogCell, 3, 4}},
                     {476, 160, {H::LogCell, 3, 5}},
                     {749.9f, 171.9f, {H::LogCell, 3, 5}},
                     {750, 160, {H::LogDelete, 3}},
                     {785.9f, 172, {H::LogDelete, 4}},
                     {100, 198, {}},  // line 2 would be row 5: past the last row
                     {786, 160, {}},
                     {55.9f, 160, {}},
                     {60, 340, {H::LogAdd}},
                     {187.9f, 367.9f, {H::LogAdd}},
                     {190, 350, {}},
                     {196, 340, {H::LogShowDeleted}},
                     {345.9f, 350, {H::LogShowDeleted}},
                     {500, 350, {}},
                     {654, 340, {H::LogExport}},
                     {781.9f, 367.9f, {H::LogExport}},
                     {782, 350, {}},
                     {700, 368, {}},
                 });
  vs.logScroll = 0;
  vs.logRows = overlay_test::Rows(7);
  // At scroll 0 seven rows end at 146 + 7·26 = 328, so 327.9 is row 6 and 328 hits nothing.
  ExpectHits(vs, {{100, 146, {H::LogCell, 0, 0}}, {100, 327.9f, {H::LogCell, 6, 0}}, {100, 328, {}}});
  vs.logRows.clear();
  // With no rows the table area hits nothing, while ADD ENTRY still does.
  ExpectHits(vs, {{100, 150, {}}, {60, 340, {H::LogAdd}}});
}

TEST_F(HitTest, OpenExportMenuTakesEveryPoint) {
  OverlayViewState vs = Page(OverlayPage::WorkLog);
  vs.logRows = overlay_test::Rows(9);
  // While the menu is open only its items and the export button answer; from x 729 rightwards an
  // item gives its alternative variant, left of that the plain one.
  vs.exportMenuOpen = true;
  ExpectHits(vs, {
                     {470, 168, {H::ExportItem, 0}},
                     {728, 209.9f, {H::ExportItem, 0}},
                     {729, 210, {H::ExportItemAlt, 1}},
                     {600, 250, {H::ExportItem, 2}},
                     {781.9f, 329.9f, {H::ExportItemAlt, 3}},
                     {600, 330, {}},  // inside the panel, below the last item
                     {469.9f, 200, {}},
                     {782, 200, {}},
                     {654, 340, {H::LogExport}},
                     {781.9f, 367.9f, {H::LogExport}},
                     {100, 150, {}},  // a row
                     {60, 340, {}},   // ADD ENTRY
                     {700, 100, {}},  // CLOSE
                     {70, 99, {}},    // a tab
                 });
}

TEST_F(HitTest, TeamPage) {
  OverlayViewState vs = Page(OverlayPage::Team);
  const std::vector<Case> common = {
      {200, 150, {H::TeamName}},  {399.9f, 179.9f, {H::TeamName}},   {199.9f, 160, {}}, {300, 180, {}},
      {66, 268, {H::TeamCreate}}, {173.9f, 295.9f, {H::TeamCreate}}, {178, 280, {}},    {100, 296, {}},
      {182, 268, {H::TeamJoin}},  {289.9f, 295.9f, {H::TeamJoin}},   {294, 280, {}},    {500, 280, {}},
  };
  ExpectHits(vs, common);
  ExpectHits(vs, {{298, 268, {}}, {350, 280, {}}});  // UNLINK takes no click while nothing is linked
  // Once the team file text is set, the unlink button spans 298 to 400 by 268 to 296 and the
  // common points keep their results.
  vs.teamFileText = "log.txt  (Team)";
  ExpectHits(vs, common);
  ExpectHits(vs, {{298, 268, {H::TeamUnlink}}, {399.9f, 295.9f, {H::TeamUnlink}}, {400, 280, {}}});
}

TEST_F(HitTest, AlbumPageLinkedAndNot) {
  OverlayViewState vs = Page(OverlayPage::Album);
  const std::vector<Case> notLinked = {
      {66, 268, {H::AlbumNew}},
      {173.9f, 295.9f, {H::AlbumNew}},
      {182, 268, {H::AlbumChoose}},
      {289.9f, 280, {H::AlbumChoose}},
      {350, 280, {}},
      {100, 240, {}},  // where the linked title field would be
  };
  ExpectHits(vs, notLinked);
  ExpectHits(vs, {{66, 304, {}}, {399.9f, 331.9f, {}}});
  // A remembered album adds ADD TO across 66 to 400 by 304 to 332 without changing the NEW and
  // CHOOSE buttons.
  vs.rememberedAlbumName = "Demo Album";
  ExpectHits(vs, notLinked);
  ExpectHits(vs, {{66, 304, {H::AlbumAddTo}}, {399.9f, 331.9f, {H::AlbumAddTo}}, {400, 320, {}}, {100, 332, {}}});

  // A linked album replaces the unlinked layout: the song title field and the open, CSV and unlink
  // buttons appear, and NEW and ADD TO are gone.
  vs.albumName = "Demo Album";
  ExpectHits(vs, {
                     {71, 232, {H::SongTitle}},
                     {400.9f, 261.9f, {H::SongTitle}},
                     {70.9f, 240, {}},
                     {200, 262, {}},
                     {66, 280, {H::AlbumOpen}},
                     {173.9f, 307.9f, {H::AlbumOpen}},
                     {182, 280, {H::AlbumCsv}},
                     {289.9f, 300, {H::AlbumCsv}},
                     {298, 280, {H::AlbumUnlink}},
                     {399.9f, 307.9f, {H::AlbumUnlink}},
                     {400, 290, {}},
                     {100, 270, {}},  // NEW ... is not there while linked
                     {100, 320, {}},  // nor ADD TO
                 });
}

TEST_F(HitTest, ElementsOfOtherPagesAreNotHit) {
  OverlayViewState vs;
  vs.logRows = overlay_test::Rows(3);
  vs.teamFileText = "log.txt  (Team)";
  vs.albumName = "Album";
  vs.pdfLogoName = "logo.png";
  // With rows, team file, album and logo all set, points on another page's elements must still hit
  // nothing on this page.
  vs.page = OverlayPage::Settings;
  ExpectHits(vs, {{100, 150, {}}, {60, 340, {}}, {250, 160, {}}, {100, 290, {}}});
  vs.page = OverlayPage::Team;
  ExpectHits(vs, {{250, 320, {}}, {700, 226, {}}, {100, 150, {}}, {700, 350, {}}});
  vs.page = OverlayPage::Album;
  ExpectHits(vs, {{250, 320, {}}, {700, 226, {}}, {100, 150, {}}, {250, 165, {}}});
}

}  // namespace
