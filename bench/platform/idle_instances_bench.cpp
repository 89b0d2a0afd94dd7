// 32 idle instances of a real deliverable beside a desktop of 200 windows, on the host's main loop for six seconds:
// the longest main-loop iteration (every instance's 20 ms tick runs there, the project-name poll among them), the
// process's CPU time per second of wall time, and the X connections the plug-in opened, in all and on the host's
// main thread. KV_BENCH_CLAP / KV_BENCH_VST3 name other builds of the deliverables to compare.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "main_loop.h"
#include "module.h"
#include "x_client_calls.h"
#include "xvfb_display.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void IdleInstances(benchmark::State& state, const char* variable, const char* builtPath) {
  const char* override = std::getenv(variable);
  const std::string path = override != nullptr ? override : builtPath;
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
  if (!module) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    std::vector<std::unique_ptr<kvhost::Instance>> instances;
    for (int i = 0; i < 32; ++i) instances.push_back(module->CreateInstance(0, &error));
    testing_support::ResetXClientCalls();
    std::vector<double> iterations;
    double longestLater = 0.0;  // after the first second, which holds the first lookup and the X connect
    const double cpuBefore = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(6)) {
      const auto before = std::chrono::steady_clock::now();
      loop.RunOnce();
      const auto after = std::chrono::steady_clock::now();
      iterations.push_back(std::chrono::duration<double, std::milli>(after - before).count());
      if (before - start > std::chrono::seconds(1)) longestLater = std::max(longestLater, iterations.back());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::sort(iterations.begin(), iterations.end());
    state.counters["longest_ms"] = iterations.back();
    state.counters["longest_later_ms"] = longestLater;
    state.counters["p99_ms"] = iterations[iterations.size() * 99 / 100];
    state.counters["cpu_pct_of_core"] = 100.0 * (CpuSeconds() - cpuBefore) / wall;
    const std::vector<std::thread::id> connects = testing_support::RecordedXClientCalls().connects;
    state.counters["x_connects"] = static_cast<double>(connects.size());
    state.counters["x_connects_on_host_thread"] =
        static_cast<double>(connects.size()) - testing_support::CallsFromOtherThreads(connects);
    instances.clear();
  }
  unsetenv("DISPLAY");
}

BENCHMARK_CAPTURE(IdleInstances, Clap, "KV_BENCH_CLAP", KV_CLAP_PATH)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleInstances, Vst3, "KV_BENCH_VST3", KV_VST3_PATH)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
