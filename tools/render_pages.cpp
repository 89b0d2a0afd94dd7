// Renders the overlay's work-log page (with its export chooser), team page and album page in their typical states
// to PNG at scale 1 and 2, over a plain overlay card, so that a person can check them.
// Usage: render_pages OUTPUT-FOLDER   (writes <state>_1x.png and <state>_2x.png for every state)

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editor/overlay_pages.h"
#include "editor/palette.h"
#include "editor/primitives.h"
#include "resources/fonts.h"
#include "vg/context.h"
#include "vg/image.h"

namespace {

using korvelin::OverlayHit;
using korvelin::OverlayPage;
using korvelin::OverlayViewState;
using korvelin::WorkLogEntry;

// 5 March 2025, 09:30 UTC.
constexpr double kDay = 1741167000.0;

// The id is "id" followed by the index, so ids are unique within one ManyRows call.
WorkLogEntry Entry(int i, const char* person, double start, double seconds, const char* comment, bool deleted) {
  WorkLogEntry e;
  e.id = std::string("id").append(std::to_string(i));
  e.person = person;
  e.start = start;
  e.end = start + seconds;
  e.comment = comment;
  e.deleted = deleted;
  return e;
}

// Builds count rows, each starting about a day earlier than the one before; people and comments
// cycle with period four, and each cycle includes an empty name and an empty comment.
std::vector<WorkLogEntry> ManyRows(int count, bool withDeleted) {
  std::vector<WorkLogEntry> rows;
  static const char* const kPeople[] = {"Mara", "", "Jonathan Alexander Wellington-Smythe", "Kim"};
  static const char* const kComments[] = {"Vocal comping, chorus 2", "",
                                          "Mix revisions after the call with the label: brighter snare, less reverb "
                                          "on the lead, automate the bass in the bridge",
                                          "Bounce stems"};
  for (int i = 0; i < count; ++i) {
    // i % 3 shifts the start back by 0, 1 or 2 hours: row 4 starts 4 days and 1 hour before kDay.
    const double start = kDay - 86400.0 * i - 3600.0 * (i % 3);
    // Durations grow by 611 seconds from 3725 (row 1 lasts 4336); row 2 gets -20, so it ends
    // before it starts.
    const double seconds = i == 2 ? -20.0 : 3725.0 + 611.0 * i;
    // With withDeleted, rows 1, 4, 7, ... (i % 3 == 1) are marked deleted.
    rows.push_back(Entry(i, kPeople[i % 4], start, seconds, kComments[i % 4], withDeleted && i % 3 == 1));
  }
  return rows;
}

struct Scene {
  std::string name;
  OverlayViewState vs;
};

// The scenes reuse s: a scene that does not reset it from base keeps everything the previous scene
// set and changes only the fields listed.
std::vector<Scene> Scenes() {
  std::vector<Scene> scenes;
  OverlayViewState base;
  base.totalSeconds = 12 * 3600 + 34 * 60 + 56;

  OverlayViewState s = base;
  s.page = OverlayPage::WorkLog;
  s.totalSeconds = 5400;
  scenes.push_back({"worklog_empty", s});

  s = base;
  s.page = OverlayPage::WorkLog;
  s.logRows = ManyRows(12, false);
  s.logScroll = 0;
  s.hoverCode = OverlayHit::LogCell;
  s.hoverIndex = 1;
  s.hoverColumn = 2;
  s.dateFormat = 0;
  scenes.push_back({"worklog_rows_hover_start", s});

  // Continues from the previous scene: the same twelve rows scrolled down five, hovering another
  // row and column, with date format 1.
  s.logScroll = 5;
  s.hoverIndex = 6;
  s.hoverColumn = 5;
  s.dateFormat = 1;
  scenes.push_back({"worklog_scrolled_hover_comment", s});

  s = base;
  s.page = OverlayPage::WorkLog;
  s.logRows = ManyRows(9, true);
  s.showDeleted = true;
  s.logScroll = 0;
  s.hoverCode = OverlayHit::LogDelete;
  s.hoverIndex = 1;
  s.dateFormat = 2;
  s.statusText = "UNLINKED - THE SONG STAYS IN THE TABLE";
  scenes.push_back({"worklog_deleted_hover_restore", s});

  s.hoverIndex = 3;
  // statusText is a plain pointer; nullptr clears the status line while the deleted rows and
  // showDeleted stay.
  s.statusText = nullptr;
  scenes.push_back({"worklog_deleted_hover_bin", s});

  s = base;
  s.page = OverlayPage::WorkLog;
  s.logRows = ManyRows(5, false);
  s.exportMenuOpen = true;
  // The export chooser is open; DrawScene draws it after the page, so it lies on top.
  s.hoverCode = OverlayHit::ExportItemAlt;
  s.hoverIndex = 1;
  scenes.push_back({"worklog_export_hover_alt", s});

  s.hoverCode = OverlayHit::ExportItem;
  s.hoverIndex = 0;
  scenes.push_back({"worklog_export_hover_left", s});

  s = base;
  s.page = OverlayPage::WorkLog;
  s.logRows = ManyRows(3, false);
  s.hoverCode = OverlayHit::LogShowDeleted;
  scenes.push_back({"worklog_hover_button", s});

  s = base;
  s.page = OverlayPage::Team;
  scenes.push_back({"team_alone_empty", s});

  s = base;
  s.page = OverlayPage::Team;
  s.personName = "Mara";
  s.teamFileText = "team-log.txt  (Shared Band Folder)";
  s.teamLabel = "Band project, mixed by Mara and Kim";
  s.hoverCode = OverlayHit::TeamName;
  for (const char* name :
       {"", "Alex", "Bo", "Jonathan Alexander Wellington-Smythe", "Kim", "Mara", "Nils", "Olga", "Zoe"}) {
    // Each person gets 3725 + 1000 * their index, taken as the size before the push: 3725 for the
    // first, 11725 for the ninth.
    s.timePerPerson.push_back({name, 3725.0 + 1000.0 * static_cast<double>(s.timePerPerson.size())});
  }
  scenes.push_back({"team_linked_nine", s});

  s.personName = "";
  s.teamFileText = "a-very-long-team-file-name-that-does-not-fit-anywhere.txt  (Dropbox Shared Projects 2025)";
  s.teamLabel = "";
  s.hoverCode = OverlayHit::TeamUnlink;
  // Keeps the first three of the nine people.
  s.timePerPerson.resize(3);
  scenes.push_back({"team_linked_noname", s});

  s = base;
  s.page = OverlayPage::Team;
  s.personName = "Mara";
  s.hoverCode = OverlayHit::TeamJoin;
  s.timePerPerson = {{"Mara", 5400.0}};
  scenes.push_back({"team_alone_one", s});

  s = base;
  s.page = OverlayPage::Album;
  scenes.push_back({"album_unlinked", s});

  // Still unlinked, now with a remembered album name.
  s.rememberedAlbumName = "Demo Album";
  s.hoverCode = OverlayHit::AlbumAddTo;
  scenes.push_back({"album_unlinked_remembered", s});

  s.rememberedAlbumName = "A Remembered Album With A Name Far Too Long To Fit Into The Button";
  s.hoverCode = OverlayHit::AlbumChoose;
  scenes.push_back({"album_unlinked_long", s});

  s = base;
  s.page = OverlayPage::Album;
  s.albumName = "Artist - Album";
  s.albumLocation = "/home/mara/Dropbox/Albums/2025";
  s.albumNote = "3 songs linked from other projects";
  s.songTitle = "Night Drive";
  scenes.push_back({"album_linked_empty", s});

  static const char* const kTitles[] = {
      "Intro",       "Night Drive", "Glass Harbour", "A Song With An Extremely Long Title That Needs Cutting",
      "Echoes",      "Lanterns",    "Northbound",    "Paper Moons",
      "Quiet Hours", "Rivers",      "Salt",          "Tidewater",
      "Undertow",    "Vesper"};
  for (int i = 0; i < 14; ++i) {
    // Song i lasts 5470 + 1800 * i seconds; only row 9 is marked current.
    s.albumRows.push_back({kTitles[i], 5470.0 + 1800.0 * i, i == 9});
  }
  s.albumTotalSeconds = 36000.0;
  s.albumScroll = 20;
  s.hoverCode = OverlayHit::SongTitle;
  scenes.push_back({"album_linked_many_scrolled", s});

  // Dropping to six rows removes row 9; row 1 is then made current and the scroll reset.
  s.albumRows.resize(6);
  s.albumRows[1].current = true;
  s.albumRows[9 % 6].current = false;
  s.albumScroll = 0;
  s.hoverCode = OverlayHit::AlbumUnlink;
  scenes.push_back({"album_linked_six", s});
  return scenes;
}

// Draws one scene on an 840 x 468 canvas: background, overlay card and its header divider, then
// the page, then the export chooser when it is open.
void DrawScene(vg::Context& vg, const OverlayViewState& vs) {
  vg.BeginPath();
  vg.Rect(0, 0, 840, 468);
  vg.FillColor(vg::Rgb(18, 20, 23));
  vg.Fill();
  korvelin::DrawCard(vg, {44, 78, 754, 305});
  vg.BeginPath();
  // A y of 113.5 centres the one-unit line on a pixel row at scale 1.
  vg.MoveTo(56, 113.5f);
  vg.LineTo(786, 113.5f);
  vg.StrokeColor(vg::Rgb(40, 42, 46));
  vg.StrokeWidth(1);
  vg.Stroke();
  switch (vs.page) {
    case OverlayPage::WorkLog:
      korvelin::DrawWorkLogPage(vg, vs);
      break;
    case OverlayPage::Team:
      korvelin::DrawTeamPage(vg, vs);
      break;
    // Any page other than WorkLog or Team draws the album page.
    default:
      korvelin::DrawAlbumPage(vg, vs);
      break;
  }
  if (vs.exportMenuOpen) korvelin::DrawExportMenu(vg, vs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_pages OUTPUT-FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  // One context serves every image, and the fonts are loaded into it once.
  vg::Context vg;
  for (const auto& font : resources::EditorFonts()) vg.CreateFontMem(font.name, font.bytes);
  int failures = 0;
  for (const Scene& scene : Scenes()) {
    for (int scale = 1; scale <= 2; ++scale) {
      // The image has 840 x 468 pixels times the scale, while the frame keeps the same 840 x 468
      // units and scales by the given factor.
      vg::Image image(840 * scale, 468 * scale);
      vg.BeginFrame(image, 840, 468, static_cast<float>(scale));
      DrawScene(vg, scene.vs);
      vg.EndFrame();
      // Produces names such as worklog_empty_1x.png and worklog_empty_2x.png.
      const std::string path = folder + "/" + scene.name + std::string("_").append(std::to_string(scale)) + "x.png";
      if (!image.WritePng(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        // Failures are counted and the loop carries on; any failure gives exit code 1.
        ++failures;
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
