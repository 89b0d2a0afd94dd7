// 32 idle instances of a real deliverable beside a desktop of 200 windows, on the host's main loop, no editor open,
// beside 32 instances of the same ZaM plug-in (ZamComp, from the zam-plugins package) in the same format, in
// alternating rounds of four seconds each (the figures are medians of the rounds): the longest main-loop iteration
// (every instance's 20 ms tick runs there, the project-name poll among them), the 99th percentile, the process's CPU
// time per second of wall time, and the X connections the plug-in opened, in all and on the host's main thread (the
// plug-in asks the window system on a title thread of its own). title_lookup_ms is one lookup of the
// host's main-window title on the same desktop (the platform code the plug-in runs, timed here on its own): the part
// of the longest iteration that is the lookup, which one tick of one instance makes every two seconds for all of them.
// longest_no_poll_ms is the longest iteration of a third round, our instances with "Project name from DAW" off: the
// ticks' own work without the lookup.
// KV_BENCH_CLAP / KV_BENCH_VST3 name other builds of the deliverables to compare.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_process.h"
#include "load_timing.h"
#include "main_loop.h"
#include "module.h"
#include "platform/main_window.h"
#include "process_usage.h"
#include "round_medians.h"
#include "x_client_calls.h"
#include "xvfb_display.h"

namespace {

constexpr int kInstances = 32;
constexpr int kRounds = 3;
constexpr auto kRoundTime = std::chrono::seconds(4);

struct IdleRound {
  double longestMs = 0.0;
  double p99Ms = 0.0;
  double cpuPct = 0.0;
  int xConnects = 0;
  int xConnectsOnHostThread = 0;
};

// 32 instances of the module's first plug-in, idle on the host's main loop for one round. `withoutNamePoll`: our
// instances with "Project name from DAW" off, so that no tick looks up the window title.
bool RunRound(kvhost::Module& module, kvhost::MainLoop& loop, IdleRound& round, std::string& error,
              bool withoutNamePoll = false) {
  std::vector<std::unique_ptr<kvhost::Instance>> instances;
  for (int i = 0; i < kInstances; ++i) {
    auto instance = module.CreateInstance(static_cast<std::size_t>(module.FirstPluginClass()), &error);
    if (!instance) return false;
    if (withoutNamePoll) {
      const auto param = instance->FindParam("Project name from DAW");
      if (!param || !instance->SetParam(param->id, 0.0, kvhost::ValueKind::kPlain, &error) ||
          !instance->Flush(&error)) {
        return false;
      }
    }
    instances.push_back(std::move(instance));
  }
  testing_support::ResetXClientCalls();
  std::vector<double> iterations;
  const double cpuBefore = bench_support::ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < kRoundTime) {
    const auto before = std::chrono::steady_clock::now();
    loop.RunOnce();
    iterations.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::sort(iterations.begin(), iterations.end());
  round.longestMs = iterations.back();
  round.p99Ms = iterations[iterations.size() * 99 / 100];
  round.cpuPct = 100.0 * (bench_support::ProcessCpuSeconds() - cpuBefore) / wall;
  const std::vector<std::thread::id> connects = testing_support::RecordedXClientCalls().connects;
  round.xConnects = static_cast<int>(connects.size());
  round.xConnectsOnHostThread = round.xConnects - testing_support::CallsFromOtherThreads(connects);
  return true;
}

void IdleInstances(benchmark::State& state, const char* variable, const char* builtPath, const char* peerPath) {
  const std::string path = bench_support::DeliverablePath(variable, builtPath);
  testing_support::XvfbDisplay display;
  if (display.Name().empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  display.AddOtherProgramsWindows(199);
  display.AddOwnWindow("Host - Song", 1200, 800);
  setenv("DISPLAY", display.Name().c_str(), 1);

  kvhost::MainLoop loop;
  kvhost::HostOptions options;
  options.printPluginLog = false;
  std::string error;
  auto module = kvhost::Module::Load(path, loop, options, &error);
  auto peer = access(peerPath, R_OK) == 0 ? kvhost::Module::Load(peerPath, loop, options, &error) : nullptr;
  if (!module) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench_support::RoundMedians mine;
  bench_support::RoundMedians theirs;
  auto add = [](bench_support::RoundMedians& figures, const IdleRound& round) {
    figures.Add("longest_ms", round.longestMs);
    figures.Add("p99_ms", round.p99Ms);
    figures.Add("cpu_pct_of_core", round.cpuPct);
  };
  for (auto _ : state) {
    for (int r = 0; r < kRounds; ++r) {
      IdleRound ours;
      IdleRound quiet;
      if (!RunRound(*module, loop, ours, error) || !RunRound(*module, loop, quiet, error, true)) {
        state.SkipWithError(error.c_str());
        return;
      }
      add(mine, ours);
      mine.Add("x_connects", ours.xConnects);
      mine.Add("x_connects_on_host_thread", ours.xConnectsOnHostThread);
      mine.Add("longest_no_poll_ms", quiet.longestMs);
      const auto before = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(platform::FindMainWindowTitle());
      mine.Add("title_lookup_ms",
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
      IdleRound peerRound;
      if (peer && RunRound(*peer, loop, peerRound, error)) add(theirs, peerRound);
    }
  }
  mine.Report(state);
  theirs.Report(state, "peer_");
  unsetenv("DISPLAY");
}

BENCHMARK_CAPTURE(IdleInstances, Clap, "KV_BENCH_CLAP", KV_CLAP_PATH, "/usr/lib/clap/ZamComp.clap")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleInstances, Vst3, "KV_BENCH_VST3", KV_VST3_PATH, "/usr/lib/vst3/ZamComp.vst3")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
