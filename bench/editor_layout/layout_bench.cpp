// The display refresh (ten times a second while the editor is open) on logs of growing length, and opening the
// editor (window, fonts, layout) and closing it again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
        s.workLog.entries.push_back({std::to_string(i), i % 2 == 0 ? "Me" : "Bob", start, start + 50.0, "", false, 0});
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

}  // namespace

BENCHMARK_MAIN();
