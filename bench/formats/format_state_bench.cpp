// Restoring and saving a large project through the real deliverables, as a DAW does it (our host tool's library:
// CLAP "clap.state" load and save, VST3 setState and getState over in-memory streams), work logs of 100,000 to
// 1,000,000 entries (about 84 bytes a row: the 1M state is an 84 MB chunk). Each round runs in a fresh process (a fork
// of this one), so that memory freed by an earlier round does not hide what a restore really asks for.
//
// What is measured, medians of the rounds:
//  - restore_ms, save_ms: the wall time of the plug-in's load and save calls (linear means a 1M state costs at most
//    10 times a 100k one);
//  - memory, as multiples of the chunk's size, from the process's resident size and its peak (reset before each
//    step). The baseline is the process with the module loaded and a fresh instance made, holding the saved bytes:
//    the host's copy of the project, which it lends to the plug-in's load stream without a copy. What the host
//    receives on save belongs to the host as well: its stream keeps the bytes in blocks (as the DAWs we test with
//    grow theirs by realloc: no copy beside itself), so the received state counts once, 1x, in the save's figures.
//    - restore_peak_x: the peak during the load above the baseline;
//    - restore_kept_x: what the restored project keeps after it (the work log in memory);
//    - save_peak_x: the peak during the save above the process after the restore, the host's received bytes (1x)
//      included;
//    - restore_save_peak_x: the peak of the restore and the save that follows it, above the baseline: the larger of
//      restore_peak_x and restore_kept_x + save_peak_x (at most 2x: the host's received copy and the log).
// The saved bytes must equal the restored ones. No peer keeps such a state. KV_BENCH_CLAP / KV_BENCH_VST3 name other
// builds of our deliverables to measure (an older commit's, say).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_process.h"
#include "byte_stream.h"
#include "load_timing.h"
#include "main_loop.h"
#include "module.h"
#include "process_usage.h"
#include "round_medians.h"
#include "state_chunk_items.h"

namespace {

constexpr int kRounds = 5;

// From here on VmHWM is the peak of what follows. Free memory the allocator holds is given back first, so that what a
// step takes shows as growth even where it reuses memory an earlier step (or the benchmark's parent) freed.
void ResetPeak() {
  malloc_trim(0);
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
  const double before = bench_support::StatusKb("VmRSS");
  auto start = std::chrono::steady_clock::now();
  if (!instance->LoadState(saved, &error)) return result;
  result.restoreMs = MsSince(start);
  result.restorePeakKb = bench_support::StatusKb("VmHWM") - before;
  const double restored = bench_support::StatusKb("VmRSS");
  result.restoreKeptKb = restored - before;

  ResetPeak();
  kvhost::MemoryStream again;
  start = std::chrono::steady_clock::now();
  if (!instance->SaveStateInto(again, &error)) return result;
  result.saveMs = MsSince(start);
  result.savePeakKb = bench_support::StatusKb("VmHWM") - restored;
  // The VST3 state ends with the wrapper's bypass value, which the saved chunk did not carry.
  const std::vector<std::uint8_t>& expected = saved.component;
  if (again.Size() < expected.size() || !again.Seek(0)) return result;
  std::vector<std::uint8_t> piece(1 << 16);
  for (std::size_t done = 0; done < expected.size();) {
    const std::size_t n = again.Read(piece.data(), std::min(piece.size(), expected.size() - done));
    if (n == 0 || !std::equal(piece.begin(), piece.begin() + static_cast<long>(n), expected.begin() + static_cast<long>(done))) {
      return result;
    }
    done += n;
  }
  result.ok = true;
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
      figures.Add("restore_save_peak_x", std::max(r.restorePeakKb, r.restoreKeptKb + r.savePeakKb) / chunkKb);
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
