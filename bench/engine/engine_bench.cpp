// The audio block beside a plain memcpy, the work-log text both ways, and the full idle step on a large log.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "korvelin/korvelin.h"
#include "platform/services.h"

namespace {

// Fixed services for the plug-in: clocks that only move when a benchmark advances them by hand, no
// environment variables, a constant random value, no windows, and opening a file with the default
// app always fails.
class BenchServices : public platform::Services {
 public:
  double steady = 1000.0;
  double wall = 1'750'000'000.0;
  double SteadySeconds() override { return steady; }
  double WallSeconds() override { return wall; }
  std::optional<std::string> GetEnv(const char*) override { return std::nullopt; }
  std::uint32_t Random32() override { return 42; }
  std::vector<platform::TopLevelWindow> OwnTopLevelWindows() override { return {}; }
  bool OpenWithDefaultApp(const std::string&) override { return false; }
};

// Builds n entries whose starts are 600 s apart from 1,700,000,000, each lasting 512.25 s; entry 0
// is Anna's, starts at 1,700,000,000, has the note with a tab in it and the flag set, and the id
// ends in "-1700000000-1".
korvelin::WorkLog BigLog(std::size_t n) {
  korvelin::WorkLog log;
  for (std::size_t i = 0; i < n; ++i) {
    double start = 1'700'000'000.0 + static_cast<double>(i) * 600.0;
    // Every third entry is Anna's and the rest Bob's, every tenth carries a note, and every
    // fiftieth has the flag set.
    log.Add({"0000002a-" + std::to_string(static_cast<long long>(start)) + "-" + std::to_string(i + 1),
                           i % 3 == 0 ? "Anna" : "Bob", start, start + 512.25, i % 10 == 0 ? "mixing\tvocals" : "",
                           i % 50 == 0, start + 512.25});
  }
  return log;
}

void BM_AudioBlockStereo(benchmark::State& state) {
  BenchServices services;
  // The services are installed before the plug-in is made and removed only after plugin.reset(),
  // so the plug-in never runs without them.
  platform::Services::Install(&services);
  auto plugin = std::make_unique<korvelin::Korvelin>(fw::InstanceInfo{});
  const int frames = static_cast<int>(state.range(0));
  std::vector<double> l(static_cast<std::size_t>(frames), 0.5), r(static_cast<std::size_t>(frames), -0.5);
  std::vector<double> ol(l.size()), orr(l.size());
  const double* ins[2] = {l.data(), r.data()};
  double* outs[2] = {ol.data(), orr.data()};
  for (auto _ : state) {
    // Both channels hold constant samples (0.5 and -0.5), so every iteration processes the same
    // block.
    plugin->ProcessAudio(ins, 2, outs, 2, frames);
    benchmark::DoNotOptimize(outs[0][0]);
    benchmark::ClobberMemory();
  }
  // Counts output bytes as frames x 2 channels x 8 bytes per double (512 frames: 8,192 bytes), the
  // same formula BM_MemcpyStereo uses, so the two rates can be compared.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * frames * 2 * 8);
  plugin.reset();
  platform::Services::Install(nullptr);
}
BENCHMARK(BM_AudioBlockStereo)->Arg(64)->Arg(512)->Arg(4096);

void BM_MemcpyStereo(benchmark::State& state) {
  const auto frames = static_cast<std::size_t>(state.range(0));
  std::vector<double> l(frames, 0.5), r(frames, -0.5), ol(frames), orr(frames);
  for (auto _ : state) {
    // 8 is the size of a double, so each copy moves one whole channel.
    std::memcpy(ol.data(), l.data(), frames * 8);
    std::memcpy(orr.data(), r.data(), frames * 8);
    benchmark::DoNotOptimize(ol.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frames * 2 * 8));
}
BENCHMARK(BM_MemcpyStereo)->Arg(64)->Arg(512)->Arg(4096);

void BM_WorkLogToText100k(benchmark::State& state) {
  korvelin::WorkLog log = BigLog(100'000);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = log.ToText();
    // The text is the same on every pass, so the size from the last iteration serves for the byte
    // rate.
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WorkLogToText100k)->Unit(benchmark::kMillisecond);

void BM_WorkLogParse100k(benchmark::State& state) {
  // The text is built once outside the timed loop, so only Parse is measured.
  std::string text = BigLog(100'000).ToText();
  korvelin::WorkLog log;
  for (auto _ : state) {
    log.Parse(text);
    benchmark::DoNotOptimize(log.Size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_WorkLogParse100k)->Unit(benchmark::kMillisecond);

// One full idle step (the 0.1 s throttle passes every time) while counting into a 100,000-entry log.
void BM_IdleStepFull100k(benchmark::State& state) {
  BenchServices services;
  platform::Services::Install(&services);
  auto plugin = std::make_unique<korvelin::Korvelin>(fw::InstanceInfo{});
  // Replaces the project's log before the timer starts, so every idle step counts into 100,000
  // entries.
  plugin->WithProject([](korvelin::ProjectState& s) { s.workLog = BigLog(100'000); });
  plugin->GetParam(korvelin::kParamProjectNameFromDaw)->Set(0.0);
  plugin->GetParam(korvelin::kParamTimerRunning)->Set(1.0);
  // Three untimed steps 0.1 s apart come before the timed loop.
  for (int i = 0; i < 3; ++i) {  // open the span and the current entry
    plugin->OnIdle();
    services.steady += 0.1;
    services.wall += 0.1;
  }
  for (auto _ : state) {
    plugin->OnIdle();
    services.steady += 0.125;  // exact in binary: every call passes the 0.1 s throttle
    services.wall += 0.125;
  }
  // The plug-in is destroyed before the services are removed, in the same order as the audio
  // benchmark.
  plugin.reset();
  platform::Services::Install(nullptr);
}
BENCHMARK(BM_IdleStepFull100k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
