// What an open editor costs the whole host process, as a DAW's process monitor shows it: our CLAP deliverable
// loaded by the host tool's library on a private X server (Xvfb), one instance idle on the host's main loop, in
// alternating rounds of three seconds with its editor closed and open in an X11 window of the host; the process's
// CPU time (user and system, the X traffic and the kernel's work included) per second of wall time, as a percentage of
// a core. The same for ZaMaximX2 (zam-plugins), whose editor is the peer. editor_pct is the difference open minus
// closed: the cost of the open editor to the process, beside the drawing share that the other benchmarks of this
// program measure (core_pct). Medians of the rounds.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_process.h"
#include "load_timing.h"
#include "main_loop.h"
#include "module.h"
#include "process_usage.h"
#include "round_medians.h"
#include "x11_parent.h"
#include "xvfb_display.h"

namespace {

constexpr int kRounds = 3;
constexpr auto kRoundTime = std::chrono::milliseconds(3000);

// The process's share of a core while the loop runs for one round.
double ProcessPct(kvhost::MainLoop& loop) {
  const double cpu = bench_support::ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  loop.RunFor(kRoundTime);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return 100.0 * (bench_support::ProcessCpuSeconds() - cpu) / wall;
}

struct EditorShares {
  std::vector<double> closed;
  std::vector<double> open;
};

bool OneRound(const std::string& path, EditorShares& shares, std::string& error) {
  kvhost::MainLoop loop;
  kvhost::HostOptions options;
  options.printPluginLog = false;
  auto module = kvhost::Module::Load(path, loop, options, &error);
  if (!module || module->FirstPluginClass() < 0) return false;
  auto instance = module->CreateInstance(static_cast<std::size_t>(module->FirstPluginClass()), &error);
  if (!instance) return false;
  loop.RunFor(std::chrono::milliseconds(300));  // settled: first ticks and polls done
  shares.closed.push_back(ProcessPct(loop));
  kvhost::X11Parent parent(640, 480, "Host - Song");
  int width = 0;
  int height = 0;
  if (!parent.Ok() || !instance->OpenEditor(
                          parent.Id(), [&parent](int w, int h) { parent.Resize(w, h); }, &width, &height, &error)) {
    return false;
  }
  parent.Resize(width, height);
  loop.RunFor(std::chrono::milliseconds(300));  // the first frame is drawn
  shares.open.push_back(ProcessPct(loop));
  instance->CloseEditor();
  return true;
}

void BM_HostProcessWithEditor(benchmark::State& state) {
  const std::string ours = bench_support::DeliverablePath("KV_BENCH_CLAP", KV_CLAP_PATH);
  const std::string peer = "/usr/lib/clap/ZaMaximX2.clap";
  const bool havePeer = access(peer.c_str(), R_OK) == 0;
  testing_support::XvfbDisplay display;
  if (display.Name().empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  setenv("DISPLAY", display.Name().c_str(), 1);
  EditorShares mine;
  EditorShares theirs;
  std::string error;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      if (!OneRound(ours, mine, error) || (havePeer && !OneRound(peer, theirs, error))) {
        state.SkipWithError(error.c_str());
        unsetenv("DISPLAY");
        return;
      }
    }
  }
  auto report = [&state](const EditorShares& shares, const std::string& prefix) {
    bench_support::RoundMedians figures;
    for (double pct : shares.closed) figures.Add("process_pct_closed", pct);
    for (double pct : shares.open) figures.Add("process_pct_open", pct);
    figures.Report(state, prefix);
    state.counters[prefix + "editor_pct"] =
        figures.MedianOf("process_pct_open") - figures.MedianOf("process_pct_closed");
  };
  report(mine, "");
  if (havePeer) report(theirs, "peer_");
  unsetenv("DISPLAY");
}
BENCHMARK(BM_HostProcessWithEditor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
