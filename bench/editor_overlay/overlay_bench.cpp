// Speed of the overlay's own work: the frame with the settings page (tabs measured glyph by glyph at every draw), with
// and without the language list, at scale 1 and 2; and the hit test that runs on every mouse move, over a long work
// log, which must not copy the rows.

#include <benchmark/benchmark.h>

#include <string>

#include "editor/overlay_control.h"
#include "editor/overlay_frame.h"
#include "language/language_setting.h"
#include "resources/fonts.h"
#include "vg/context.h"
#include "vg/image.h"

namespace {

using korvelin::OverlayViewState;

// A plug-in with a long work log; every operation but the fill does nothing.
class LongLogHost : public korvelin::OverlayHost {
 public:
  explicit LongLogHost(int rows) {
    for (int i = 0; i < rows; ++i) {
      korvelin::WorkLogEntry e;
      e.id = "local-" + std::to_string(i);
      e.person = "Mara";
      e.start = 1741167000.0 - 3600.0 * i;
      e.end = e.start + 1800.0;
      e.comment = "Mix revisions after the call with the label";
      log_.push_back(e);
    }
  }
  void FillViewState(OverlayViewState& vs) override { vs.logRows = log_; }
  void SelectPage(int) override {}
  void CloseOverlay(OverlayViewState&) override {}
  void SetLogCellText(const std::string&, int, const std::string&) override {}
  void DeleteLogEntry(const korvelin::WorkLogEntry&) override {}
  void AddLogEntry(OverlayViewState&) override {}
  void SetPersonName(const std::string&) override {}
  void CreateTeamFile(OverlayViewState&) override {}
  void JoinTeamFile(OverlayViewState&) override {}
  void UnlinkTeamFile(OverlayViewState&) override {}
  void NewAlbumTable(OverlayViewState&) override {}
  void ChooseAlbumTable(OverlayViewState&) override {}
  void AddToAlbumTable(OverlayViewState&) override {}
  void OpenAlbumTable(OverlayViewState&) override {}
  void ExportAlbumCsv(OverlayViewState&) override {}
  void UnlinkAlbumTable(OverlayViewState&) override {}
  void SetSongTitle(const std::string&) override {}
  void ChoosePdfLogo(OverlayViewState&) override {}
  void ClearPdfLogo(OverlayViewState&) override {}
  void Export(int, bool) override {}
  void SetLanguage(int) override {}
  void SetLanguageListOpen(bool) override {}
  bool LanguageListOpen() const override { return false; }

 private:
  std::vector<korvelin::WorkLogEntry> log_;
};

void BM_SettingsFrame(benchmark::State& state) {
  korvelin::LanguageSetting().store(korvelin::kLanguageEnglish);
  const int scale = static_cast<int>(state.range(0));
  vg::Context vg;
  for (const auto& font : resources::EditorFonts()) vg.CreateFontMem(font.name, font.bytes);
  vg::Image image(840 * scale, 468 * scale);
  OverlayViewState vs;
  vs.languageListOpen = state.range(1) != 0;
  vs.pdfLogoName = "studio-logo.png";
  vs.statusText = "UNLINKED - THE SONG STAYS IN THE TABLE";
  int frame = 0;
  for (auto _ : state) {
    // The hovered element changes from frame to frame, as it does under the mouse.
    vs.hoverCode = vs.languageListOpen ? korvelin::OverlayHit::LanguageItem : korvelin::OverlayHit::Tab;
    vs.hoverIndex = frame++ % 4;
    vg.BeginFrame(image, 840, 468, static_cast<float>(scale));
    korvelin::DrawOverlayFrame(vg, vs);
    vg.EndFrame();
    benchmark::DoNotOptimize(image.Data());
  }
}

void BM_HitTestOnLongLog(benchmark::State& state) {
  LongLogHost host(static_cast<int>(state.range(0)));
  korvelin::OverlayControl control(&host, {44, 78, 798, 383});
  vg::Context vg;
  for (const auto& font : resources::EditorFonts()) vg.CreateFontMem(font.name, font.bytes);
  vg::Image image(840, 468);
  vg.BeginFrame(image, 840, 468, 1.0f);
  control.Draw(vg);  // the snapshot the hit test reads
  vg.EndFrame();
  int i = 0;
  for (auto _ : state) {
    const float y = 146.0f + static_cast<float>(i++ % 180);
    benchmark::DoNotOptimize(control.HitTest(400.0f, y));
  }
}

}  // namespace

BENCHMARK(BM_SettingsFrame)->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTestOnLongLog)->Arg(10)->Arg(5000);

BENCHMARK_MAIN();
