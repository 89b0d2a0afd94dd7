// The display refresh (ten times a second while the editor is open) on logs of growing length, opening the editor
// (window, fonts, layout) and closing it again, and whole frames of a project whose texts are very long.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "fw/byte_chunk.h"
#include "fw/graphics.h"
#include "fw/offscreen_window.h"
#include "korvelin/korvelin.h"
#include "platform/services.h"

namespace {

class BenchServices : public platform::Services {
 public:
  double SteadySeconds() override { return 1000.0; }
  double WallSeconds() override { return 1'750'000'000.0; }
  std::optional<std::string> GetEnv(const char*) override { return std::nullopt; }
  std::uint32_t Random32() override { return 42; }
  std::vector<platform::TopLevelWindow> OwnTopLevelWindows() override { return {}; }
  bool OpenWithDefaultApp(const std::string&) override { return false; }
};

void BM_RefreshDisplay(benchmark::State& state) {
  BenchServices services;
  platform::Services::Install(&services);
  {
    auto plugin = std::make_unique<korvelin::Korvelin>(fw::InstanceInfo{});
    const auto n = static_cast<std::size_t>(state.range(0));
    plugin->WithProject([n](korvelin::ProjectState& s) {
      for (std::size_t i = 0; i < n; ++i) {
        const double start = 1'749'000'000.0 + static_cast<double>(i) * 60.0;
        s.workLog.Add({std::to_string(i), i % 2 == 0 ? "Me" : "Bob", start, start + 50.0, "", false, 0});
      }
      s.personName = "Me";
    });
    plugin->OpenEditor();
    const std::uint8_t flags[2] = {0, 0};
    for (auto _ : state) plugin->RefreshDisplay(2, true, flags);
    state.SetItemsProcessed(state.iterations() * state.range(0));
  }
  platform::Services::Install(nullptr);
}
BENCHMARK(BM_RefreshDisplay)->Arg(0)->Arg(1000)->Arg(10000);

void BM_OpenAndCloseEditor(benchmark::State& state) {
  BenchServices services;
  platform::Services::Install(&services);
  {
    auto plugin = std::make_unique<korvelin::Korvelin>(fw::InstanceInfo{});
    for (auto _ : state) {
      benchmark::DoNotOptimize(plugin->OpenEditor());
      plugin->CloseEditor();
    }
  }
  platform::Services::Install(nullptr);
}
BENCHMARK(BM_OpenAndCloseEditor);

// A restored project whose texts are n characters long: project name, person, team-file name, logo name, a work-log
// comment, the album's folder and name, song title and song names.
fw::ByteChunk LongTextsChunk(std::size_t n) {
  auto longText = [n](const char* word) {
    std::string text;
    while (text.size() < n) text += word;
    text.resize(n);
    return text;
  };
  const std::string comment = longText("mix down ");
  fw::ByteChunk c;
  c.PutInt32(1);
  c.PutFloat64(3600.0);
  c.PutString(longText("Night Drive "));
  c.PutInt32(1);
  c.PutString("KORVELIN-LOG\t1\nE\tab12cd34-1-1\t" + longText("Ann ") + "\t1749990000.000\t1749993600.000\t0\t0.000\t" +
              comment + "\n");
  c.PutString(longText("Ann "));
  c.PutString("/srv/team/" + longText("Team file ") + ".tsv");
  c.PutString("/no/such/folder/" + longText("Logo ") + ".png");
  c.PutInt32(1);
  c.PutInt32(840);
  c.PutInt32(468);
  c.PutFloat32(1.0f);
  for (double value : {0.0, 0.0, 0.0, 50.0, 0.0, 5.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0}) c.PutFloat64(value);
  std::string album = "ALBUMLINK 1\n/home/me/" + longText("Albums ") + "/" + longText("Album ") +
                      ".tsv\n0000000000000001\n" + longText("Song title ") + "\nKORVELIN-ALBUM 1\n";
  for (int s = 0; s < 3; ++s) {
    album += "S\t000000000000000" + std::to_string(s + 1) + "\t" + longText("Song ") + "\t1.000\t60.000\t0.000\t\n";
  }
  c.PutString(album);
  return c;
}

// One editor frame with every control drawn, on each view, with texts of 200,000 characters: the main display
// (0), then the overlay's settings, work-log, team and album pages (1 to 4).
void BM_EditorFrameWithLongTexts(benchmark::State& state) {
  BenchServices services;
  platform::Services::Install(&services);
  {
    auto plugin = std::make_unique<korvelin::Korvelin>(fw::InstanceInfo{});
    const fw::ByteChunk chunk = LongTextsChunk(200'000);
    if (plugin->UnserializeState(chunk, 0) < 0) std::abort();
    auto* ui = dynamic_cast<fw::Graphics*>(plugin->OpenEditor());
    if (ui == nullptr) std::abort();
    fw::OffscreenWindow window(*ui);
    if (state.range(0) >= 1) plugin->OpenSettings();
    if (state.range(0) >= 2) {
      // The overlay changes pages by a click on its tab, as the user does: work log, team, album.
      const float tabX[] = {198.0f, 280.0f, 350.0f};
      window.RenderAtDrawScale();
      window.MouseDown(tabX[state.range(0) - 2], 98.0f);
      window.MouseUp(tabX[state.range(0) - 2], 98.0f);
    }
    for (auto _ : state) {
      plugin->OnIdle();
      ui->SetAllControlsDirty();
      benchmark::DoNotOptimize(window.RenderAtDrawScale());
    }
  }
  platform::Services::Install(nullptr);
}
BENCHMARK(BM_EditorFrameWithLongTexts)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
