// Restoring and saving a large project through the real deliverables, as a DAW does it (our host tool's library:
// CLAP "clap.state" load and save, VST3 setState and getState over in-memory streams), work logs of 100,000 to
// 1,000,000 entries (about 84 bytes a row: the 1M state is an 84 MB chunk). Each round runs in a fresh process (a fork
// of this one), so that memory freed by an earlier round does not hide what a restore really asks for.
//
// Reported, medians of the rounds: the restore's and the save's wall time (restore_ms, save_ms; linear means a 1M
// state costs at most 10 times a 100k one) and memory as multiples of the chunk's size, read from the process's peak
// resident size (reset before each step):
//  - restore_peak_x: the peak during the restore above the process before it (the host holds the saved bytes
//    already and lends them to the plug-in's stream without a copy);
//  - restore_kept_x: what the restored project keeps after it (the work log in memory);
//  - save_peak_x: the peak during the save above the process before it, the saved bytes the host receives included.
// The saved bytes must equal the restored ones. No peer keeps such a state. KV_BENCH_CLAP / KV_BENCH_VST3 name other
// builds of our deliverables to measure (an older commit's, say).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_process.h"
#include "load_timing.h"
#include "main_loop.h"
#include "module.h"
#include "round_medians.h"
#include "state_chunk_items.h"

namespace {

constexpr int kRounds = 3;

// A line of /proc/self/status in KB ("VmHWM", "VmRSS").
double StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t keyLength = std::strlen(key);
  while (std::getline(status, line)) {
    if (line.compare(0, keyLength, key) == 0 && line.size() > keyLength && line[keyLength] == ':') {
      return std::atof(line.c_str() + keyLength + 1);
    }
  }
  return 0.0;
}

// From here on VmHWM is the peak of what follows.
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

struct StateRound {
  double restoreMs = 0.0;
  double saveMs = 0.0;
  double restorePeakKb = 0.0;
  double restoreKeptKb = 0.0;
  double savePeakKb = 0.0;
  bool ok = false;
};

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs in the forked child.
StateRound RestoreAndSave(const char* path, const kvhost::StateBlob& saved) {
  StateRound result;
  kvhost::MainLoop loop;
  kvhost::HostOptions options;
  options.printPluginLog = false;
  std::string error;
  auto module = kvhost::Module::Load(path, loop, options, &error);
  if (!module || module->FirstPluginClass() < 0) return result;
  auto instance = module->CreateInstance(static_cast<std::size_t>(module->FirstPluginClass()), &error);
  if (!instance) return result;

  ResetPeak();
  const double before = StatusKb("VmRSS");
  auto start = std::chrono::steady_clock::now();
  if (!instance->LoadState(saved, &error)) return result;
  result.restoreMs = MsSince(start);
  result.restorePeakKb = StatusKb("VmHWM") - before;
  const double restored = StatusKb("VmRSS");
  result.restoreKeptKb = restored - before;

  ResetPeak();
  kvhost::StateBlob again;
  start = std::chrono::steady_clock::now();
  if (!instance->SaveState(&again, &error)) return result;
  result.saveMs = MsSince(start);
  result.savePeakKb = StatusKb("VmHWM") - restored;
  // The VST3 state ends with the wrapper's bypass value, which the saved chunk did not carry.
  result.ok = again.component.size() >= saved.component.size() &&
              std::equal(saved.component.begin(), saved.component.end(), again.component.begin());
  return result;
}

// Argument: work-log entries.
void StateThroughPlugin(benchmark::State& state, const char* path) {
  testing_support::StateItems items;
  items.carriedSeconds = 3600.0;
  items.projectName = "Large project";
  items.workLogText = testing_support::LargeWorkLogText(static_cast<int>(state.range(0)), "ab12cd34");
  items.personName = "alice";
  kvhost::StateBlob saved;
  {
    const fw::ByteChunk chunk = testing_support::BuildChunk(items);
    saved.component = chunk.Bytes();
  }
  items = {};
  const double chunkKb = static_cast<double>(saved.component.size()) / 1024.0;
  bench_support::RoundMedians figures;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const StateRound r = bench_support::InFreshProcess<StateRound>([&] { return RestoreAndSave(path, saved); });
      if (!r.ok) {
        state.SkipWithError("the state did not restore and save back unchanged");
        return;
      }
      figures.Add("restore_ms", r.restoreMs);
      figures.Add("save_ms", r.saveMs);
      figures.Add("restore_peak_x", r.restorePeakKb / chunkKb);
      figures.Add("restore_kept_x", r.restoreKeptKb / chunkKb);
      figures.Add("save_peak_x", r.savePeakKb / chunkKb);
    }
  }
  figures.Report(state);
  state.counters["chunk_MB"] = chunkKb / 1024.0;
}

BENCHMARK_CAPTURE(StateThroughPlugin, Clap, bench_support::DeliverablePath("KV_BENCH_CLAP", KV_CLAP_PATH))
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StateThroughPlugin, Vst3, bench_support::DeliverablePath("KV_BENCH_VST3", KV_VST3_PATH))
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
