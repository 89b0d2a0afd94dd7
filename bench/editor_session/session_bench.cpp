// What an open editor costs the host's user-interface thread, one simulated second at a time: fifty 20 ms idle
// steps (a full step, with the display refresh, every 0.1 s) and thirty frames of the window, which draws what is
// dirty, as the X11 window's 30 Hz timer does. The time per iteration is the share of a core (core_pct, from the
// thread's CPU time, so that a busy machine's preemptions do not count as work); max_tick_ms is the longest single
// idle step or frame seen, in the thread's CPU time too. Cases: the main page with the timer paused or running, and
// the work-log page open on logs of 100,000 and 1,000,000 entries while counting.
// Also the display refresh alone on those logs while counting. host_process_bench.cpp, linked in where the tests'
// Xvfb helper is built, adds the whole host process's share with the editor open beside it (BM_HostProcessWithEditor).
// The project is restored from a state chunk, so that the same file builds against any version of the engine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include "editor/overlay_hit_test.h"
#include "fw/byte_chunk.h"
#include "fw/graphics.h"
#include "fw/offscreen_window.h"
#include "korvelin/korvelin.h"
#include "korvelin/parameters.h"
#include "korvelin/work_log.h"
#include "platform/services.h"
#include "state_chunk_items.h"

namespace {

class BenchServices final : public platform::Services {
 public:
  double steady = 1000.0;
  double wall = 1'750'000'000.0;
  double SteadySeconds() override { return steady; }
  double WallSeconds() override { return wall; }
  std::optional<std::string> GetEnv(const char* name) override {
    if (std::string(name) == "USER") return std::string("Me");
    return std::nullopt;
  }
  std::uint32_t Random32() override { return 42; }
  std::vector<platform::TopLevelWindow> OwnTopLevelWindows() override { return {}; }
  bool OpenWithDefaultApp(const std::string&) override { return false; }
};

// A state whose work log holds `entries` closed entries of two persons, a minute apart, the last ones today.
fw::ByteChunk StateWithLog(int entries, double now) {
  std::string log = "KORVELIN-LOG\t1\n";
  log.reserve(static_cast<std::size_t>(entries) * 80 + 32);
  char row[160];
  for (int i = 0; i < entries; ++i) {
    const double start = now - 60.0 * (entries - i) - 3600.0;
    std::snprintf(row, sizeof row, "E\tab12cd34-%d-%d\t%s\t%.3f\t%.3f\t%d\t%.3f\t%s\n", static_cast<int>(start), i + 1,
                  i % 3 == 0 ? "Bob" : "Me", start, start + 50.0, i % 50 == 0 ? 1 : 0, start + 50.0,
                  i % 10 == 0 ? "vocal comp" : "");
    log += row;
  }
  testing_support::StateItems items;
  items.projectName = "Session";
  items.workLogText = std::move(log);
  items.personName = "Me";
  items.params[korvelin::kParamProjectNameFromDaw] = 0.0;  // the name stays "Session"
  return testing_support::BuildChunk(items);
}

struct Session {
  Session(int entries, float scale, bool running, bool workLogPage) {
    platform::Services::Install(&services);
    plugin = std::make_unique<korvelin::Korvelin>(fw::InstanceInfo{});
    if (entries > 0) {
      const fw::ByteChunk chunk = StateWithLog(entries, services.wall);
      if (plugin->UnserializeState(chunk, 0) < 0) std::abort();
    }
    ui = dynamic_cast<fw::Graphics*>(plugin->OpenEditor());
    if (ui == nullptr) std::abort();
    ui->Resize(ui->Width(), ui->Height(), scale, false);
    window = std::make_unique<fw::OffscreenWindow>(*ui);
    window->RenderAtDrawScale();
    if (workLogPage) {
      plugin->OpenSettings();
      window->RenderAtDrawScale();
      const float x = korvelin::TabTable().x[1] + 5.0f;
      ui->OnMouseDown(x, 99.0f);
      ui->OnMouseUp(x, 99.0f);
      ui->OnMouseMove(420.0f, 30.0f);  // the mouse leaves the overlay
    }
    plugin->GetParam(korvelin::kParamTimerRunning)->Set(running ? 1.0 : 0.0);
    for (int i = 0; i < 10; ++i) Step(true);  // the span opens, the first entry of the session exists
  }
  ~Session() {
    window.reset();
    plugin.reset();
    platform::Services::Install(nullptr);
  }

  // One 20 ms idle step, then a frame when `draw`; returns the longer of the two in seconds of CPU time.
  double Step(bool draw) {
    const double t0 = ThreadSeconds();
    plugin->OnIdle();
    const double t1 = ThreadSeconds();
    services.steady += 0.02;
    services.wall += 0.02;
    if (!draw) return t1 - t0;
    window->RenderAtDrawScale();
    return std::max(t1 - t0, ThreadSeconds() - t1);
  }
  static double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }

  BenchServices services;
  std::unique_ptr<korvelin::Korvelin> plugin;
  fw::Graphics* ui = nullptr;
  std::unique_ptr<fw::OffscreenWindow> window;
};

void RunSeconds(benchmark::State& state, Session& session) {
  double longest = 0.0;
  const double start = Session::ThreadSeconds();
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) longest = std::max(longest, session.Step(i % 5 == 0 || i % 5 == 2 || i % 5 == 4));
  }
  const double seconds = Session::ThreadSeconds() - start;
  state.counters["max_tick_ms"] = longest * 1e3;
  // Seconds of work per simulated second, as a percentage of a core.
  state.counters["core_pct"] = seconds * 100.0 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Arguments: scale (1 or 2), timer running (0 or 1).
void BM_MainPageSecond(benchmark::State& state) {
  Session session(0, static_cast<float>(state.range(0)), state.range(1) != 0, false);
  RunSeconds(state, session);
}
BENCHMARK(BM_MainPageSecond)->Args({1, 0})->Args({2, 0})->Args({1, 1})->Args({2, 1})->Unit(benchmark::kMillisecond);

// Argument: work-log entries. Scale 1, counting.
void BM_WorkLogPageSecond(benchmark::State& state) {
  Session session(static_cast<int>(state.range(0)), 1.0f, true, true);
  RunSeconds(state, session);
}
BENCHMARK(BM_WorkLogPageSecond)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The display refresh alone while counting, on a log of the given length.
void BM_RefreshWhileCounting(benchmark::State& state) {
  Session session(static_cast<int>(state.range(0)), 1.0f, true, false);
  const std::uint8_t flags[2] = {0, 0};
  for (auto _ : state) {
    session.plugin->WithProject([&](korvelin::ProjectState& s) {
      s.workLog.Extend(0.1, session.services.wall, s.personName);  // as the idle step counts
    });
    session.services.wall += 0.1;
    session.plugin->RefreshDisplay(2, true, flags);
  }
}
BENCHMARK(BM_RefreshWhileCounting)->Arg(0)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
