// Drawing speed of the overlay's pages: a full frame of the busiest state of each page (the work log with seven rows,
// long texts and the export chooser open; the team page with seven persons; the album page with a scrolled song
// list), at scale 1 and 2: what the overlay costs when a page opens or changes as a whole. Each draw formats and
// shortens its texts afresh.

#include <benchmark/benchmark.h>

#include <string>

#include "editor/overlay_pages.h"
#include "language/language_setting.h"
#include "resources/fonts.h"
#include "vg/context.h"
#include "vg/image.h"

namespace {

using korvelin::OverlayHit;
using korvelin::OverlayPage;
using korvelin::OverlayViewState;

OverlayViewState Busy(OverlayPage page) {
  OverlayViewState vs;
  vs.page = page;
  for (int i = 0; i < 40; ++i) {
    korvelin::WorkLogEntry e;
    e.id = std::string("e").append(std::to_string(i));
    e.person = i % 2 == 0 ? "Jonathan Alexander Wellington-Smythe" : "Mara";
    e.start = 1741167000.0 - 3600.0 * i;
    e.end = e.start + 1800.0;
    e.comment = i % 3 == 0 ? "" : "Mix revisions after the call with the label: brighter snare, less reverb";
    e.deleted = i % 5 == 0;
    vs.logRows.push_back(e);
  }
  vs.logScroll = 10;
  vs.showDeleted = true;
  vs.totalSeconds = 123456.0;
  vs.statusText = "UNLINKED - THE SONG STAYS IN THE TABLE";
  vs.exportMenuOpen = page == OverlayPage::WorkLog;
  vs.hoverCode = OverlayHit::ExportItemAlt;
  vs.hoverIndex = 1;
  vs.personName = "Mara";
  vs.teamFileText = "team-log.txt  (Shared Band Folder)";
  vs.teamLabel = "Band project";
  for (int i = 0; i < 9; ++i)
    vs.timePerPerson.push_back({std::string("Person ").append(std::to_string(i)), 3600.0 * i});
  vs.albumName = "Artist - Album";
  vs.albumLocation = "/home/mara/Dropbox/Albums/2025";
  vs.albumNote = "3 songs linked from other projects";
  vs.songTitle = "Night Drive";
  for (int i = 0; i < 14; ++i)
    vs.albumRows.push_back({std::string("Song number ").append(std::to_string(i)), 600.0 * i, i == 9});
  vs.albumTotalSeconds = 36000.0;
  vs.albumScroll = 4;
  return vs;
}

void Run(benchmark::State& state, OverlayPage page) {
  korvelin::LanguageSetting().store(korvelin::kLanguageEnglish);
  const int scale = static_cast<int>(state.range(0));
  vg::Context vg;
  for (const auto& font : resources::EditorFonts()) vg.CreateFontMem(font.name, font.bytes);
  vg::Image image(840 * scale, 468 * scale);
  OverlayViewState vs = Busy(page);
  int frame = 0;
  for (auto _ : state) {
    // The hovered row moves from frame to frame, as it does under the mouse.
    vs.hoverCode = page == OverlayPage::WorkLog ? OverlayHit::ExportItemAlt : OverlayHit::None;
    vs.hoverIndex = frame++ % 4;
    vg.BeginFrame(image, 840, 468, static_cast<float>(scale));
    switch (page) {
      case OverlayPage::WorkLog:
        korvelin::DrawWorkLogPage(vg, vs);
        korvelin::DrawExportMenu(vg, vs);
        break;
      case OverlayPage::Team:
        korvelin::DrawTeamPage(vg, vs);
        break;
      default:
        korvelin::DrawAlbumPage(vg, vs);
        break;
    }
    vg.EndFrame();
    benchmark::DoNotOptimize(image.Data());
  }
}

void BM_WorkLogPage(benchmark::State& state) {
  Run(state, OverlayPage::WorkLog);
}
void BM_TeamPage(benchmark::State& state) {
  Run(state, OverlayPage::Team);
}
void BM_AlbumPage(benchmark::State& state) {
  Run(state, OverlayPage::Album);
}

}  // namespace

BENCHMARK(BM_WorkLogPage)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeamPage)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlbumPage)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
