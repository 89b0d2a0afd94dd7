// What a DAW pays to load our deliverables and make instances of them, beside the same ZaM plug-in (ZamComp, from
// the zam-plugins package) in each format, in alternating rounds of one run; every figure is the median of the rounds.
//
// LoadAndCreate: dlopen + entry + factory, then one instance's create + init (CLAP) or CreateInstance + Initialize
// (VST3), exactly what `kv_plugin_host --time-load` times (both use kvhost::TimeLoadRounds). The destroy and unload
// that end each round are not timed.
//
// Instances: in a fresh process per round (a fork of this one, so that no earlier round's freed memory is reused),
// the module loaded first (not counted), then 64 instances made one after the other as a DAW opens a project: create
// + init + activate (mono, as ZamComp is, 48 kHz, 512 frames, 32-bit). Reported: the first instance's create + init +
// activate, the 64 creations and activations together and their median, and the resident memory they added per
// instance; first_faults counts the page faults of the first instance's calls (pages of code, data and heap touched
// for the first time in the process); cpu_first_ms and cpu_each_ms are the first and the median in the thread's CPU
// time, the host tool's side of the calls included, which a busy machine's preemptions do not move. The activation figure is the plug-in's own calls
// only (CLAP activate; VST3 setupProcessing, setActive, setProcessing); the host tool's per-instance audio buffers (2
// channels x 512 floats, 4 KB) are in the memory figure of both plug-ins. KV_BENCH_CLAP / KV_BENCH_VST3 name other
// builds of our deliverables to measure (an older commit's, say).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench_process.h"
#include "load_timing.h"
#include "main_loop.h"
#include "module.h"
#include "process_usage.h"
#include "round_medians.h"

namespace {

constexpr const char* kPeerClap = "/usr/lib/clap/ZamComp.clap";
constexpr const char* kPeerVst3 = "/usr/lib/vst3/ZamComp.vst3";
constexpr int kRounds = 9;
constexpr int kInstances = 64;

kvhost::HostOptions QuietHost() {
  kvhost::HostOptions options;
  options.printPluginLog = false;
  return options;
}

void LoadAndCreate(benchmark::State& state, const char* ours, const char* peer) {
  const bool havePeer = access(peer, R_OK) == 0;
  bench_support::RoundMedians mine;
  bench_support::RoundMedians theirs;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (const bool peerRound : {false, true}) {
        if (peerRound && !havePeer) continue;
        kvhost::LoadTiming timing;
        std::string error;
        if (!kvhost::TimeLoadRounds(peerRound ? peer : ours, QuietHost(), -1, 1, &timing, &error)) {
          state.SkipWithError(error.c_str());
          return;
        }
        (peerRound ? theirs : mine).Add("load_ms", timing.loadMs.front());
        (peerRound ? theirs : mine).Add("create_ms", timing.createMs.front());
      }
    }
  }
  mine.Report(state);
  theirs.Report(state, "peer_");
}

struct InstancesRound {
  double firstMs = 0.0;      // the first instance's create + init + activate
  double allMs = 0.0;        // the 64 creations and activations
  double medianMs = 0.0;     // the median of the 64, which a busy machine's preemptions do not move
  double cpuFirstMs = 0.0;   // the same two in the thread's CPU time (host calls included), which preemptions do not
  double cpuMedianMs = 0.0;  // count at all
  double kbEach = 0.0;       // resident memory added per instance
  double firstFaults = 0.0;  // page faults of the first instance (first touches of code, data and heap pages)
  bool ok = false;
};

double ThreadPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Runs in the forked child.
InstancesRound MakeInstances(const char* path) {
  InstancesRound result;
  kvhost::MainLoop loop;
  std::string error;
  auto module = kvhost::Module::Load(path, loop, QuietHost(), &error);
  if (!module || module->FirstPluginClass() < 0) return result;
  const auto cls = static_cast<std::size_t>(module->FirstPluginClass());
  std::vector<std::unique_ptr<kvhost::Instance>> instances;
  instances.reserve(kInstances);
  std::vector<double> each;
  const double before = bench_support::StatusKb("VmRSS");
  std::vector<double> eachCpu;
  for (int i = 0; i < kInstances; ++i) {
    const double faultsStart = ThreadPageFaults();
    const double cpuStart = ThreadCpuMs();
    auto instance = module->CreateInstance(cls, &error);
    if (!instance || !instance->Activate(48000.0, 512, {1, 1}, kvhost::SampleSize::k32, &error)) return result;
    eachCpu.push_back(ThreadCpuMs() - cpuStart);
    if (i == 0) result.firstFaults = ThreadPageFaults() - faultsStart;
    if (i == 0) result.cpuFirstMs = eachCpu.back();
    const double ms = instance->CreateMilliseconds() + instance->ActivateMilliseconds();
    if (i == 0) result.firstMs = ms;
    result.allMs += ms;
    each.push_back(ms);
    instances.push_back(std::move(instance));
  }
  result.kbEach = (bench_support::StatusKb("VmRSS") - before) / kInstances;
  result.medianMs = kvhost::Median(each);
  result.cpuMedianMs = kvhost::Median(eachCpu);
  result.ok = true;
  return result;
}

void Instances(benchmark::State& state, const char* ours, const char* peer) {
  const bool havePeer = access(peer, R_OK) == 0;
  bench_support::RoundMedians mine;
  bench_support::RoundMedians theirs;
  auto add = [](bench_support::RoundMedians& figures, const InstancesRound& round) {
    figures.Add("first_ms", round.firstMs);
    figures.Add("all64_ms", round.allMs);
    figures.Add("each_ms", round.medianMs);
    figures.Add("cpu_first_ms", round.cpuFirstMs);
    figures.Add("cpu_each_ms", round.cpuMedianMs);
    figures.Add("kb_each", round.kbEach);
    figures.Add("first_faults", round.firstFaults);
  };
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (const bool peerRound : {false, true}) {
        if (peerRound && !havePeer) continue;
        const char* path = peerRound ? peer : ours;
        const InstancesRound r = bench_support::InFreshProcess<InstancesRound>([&] { return MakeInstances(path); });
        if (!r.ok) {
          state.SkipWithError(peerRound ? "the peer's instances could not be made" : "our instances could not be made");
          return;
        }
        add(peerRound ? theirs : mine, r);
      }
    }
  }
  mine.Report(state);
  theirs.Report(state, "peer_");
}

BENCHMARK_CAPTURE(LoadAndCreate, Clap, bench_support::DeliverablePath("KV_BENCH_CLAP", KV_CLAP_PATH), kPeerClap)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAndCreate, Vst3, bench_support::DeliverablePath("KV_BENCH_VST3", KV_VST3_PATH), kPeerVst3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Instances, Clap, bench_support::DeliverablePath("KV_BENCH_CLAP", KV_CLAP_PATH), kPeerClap)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Instances, Vst3, bench_support::DeliverablePath("KV_BENCH_VST3", KV_VST3_PATH), kPeerVst3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
