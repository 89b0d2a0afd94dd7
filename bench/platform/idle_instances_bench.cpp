// 32 idle instances of a real deliverable beside a desktop of 200 windows, on the host's main loop for six seconds:
// the longest main-loop iteration (every instance's 20 ms tick runs there, the project-name poll among them), the
// process's CPU time per second of wall time, and the X connections the plug-in opened. KV_BENCH_CLAP /
// KV_BENCH_VST3 name other builds of the deliverables to compare.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "main_loop.h"
#include "module.h"
#include "xvfb_display.h"

namespace {

std::atomic<int> xConnects{0};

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
    xConnects = 0;
    std::vector<double> iterations;
    const double cpuBefore = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(6)) {
      const auto before = std::chrono::steady_clock::now();
      loop.RunOnce();
      iterations.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::sort(iterations.begin(), iterations.end());
    state.counters["longest_ms"] = iterations.back();
    state.counters["p99_ms"] = iterations[iterations.size() * 99 / 100];
    state.counters["cpu_pct_of_core"] = 100.0 * (CpuSeconds() - cpuBefore) / wall;
    state.counters["x_connects"] = xConnects.load();
    instances.clear();
  }
  unsetenv("DISPLAY");
}

BENCHMARK_CAPTURE(IdleInstances, Clap, "KV_BENCH_CLAP", KV_CLAP_PATH)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleInstances, Vst3, "KV_BENCH_VST3", KV_VST3_PATH)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Counts the connections to an X server's socket that anything in the process makes (the plug-in's libxcb among
// them: the program exports this symbol), then makes them.
extern "C" __attribute__((visibility("default"))) int connect(int fd, const sockaddr* address, socklen_t length) {
  using Connect = int (*)(int, const sockaddr*, socklen_t);
  static const Connect real = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "connect"));
  if (address != nullptr && address->sa_family == AF_UNIX && length > sizeof(sa_family_t)) {
    const auto* unixAddress = reinterpret_cast<const sockaddr_un*>(address);
    const std::size_t pathLength = length - sizeof(sa_family_t);
    // Abstract ("\0/tmp/.X11-unix/X1") or filesystem ("/tmp/.X11-unix/X1") names.
    if (std::string_view(unixAddress->sun_path, pathLength).find("/tmp/.X11-unix/X") != std::string_view::npos) {
      ++xConnects;
    }
  }
  return real(fd, address, length);
}

BENCHMARK_MAIN();
