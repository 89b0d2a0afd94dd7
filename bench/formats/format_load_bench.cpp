// Loading a module and creating one instance the way a DAW does (our host tool's library: dlopen, entry, factory,
// create, initialise), then destroying and unloading, for our deliverables beside the same ZaM plug-in in each
// format (goal: no slower).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "main_loop.h"
#include "module.h"

namespace {

void LoadAndCreate(benchmark::State& state, const char* path) {
  if (access(path, R_OK) != 0) {
    state.SkipWithError("not installed");
    return;
  }
  kvhost::MainLoop loop;
  kvhost::HostOptions options;
  options.printPluginLog = false;
  for (auto _ : state) {
    std::string error;
    auto module = kvhost::Module::Load(path, loop, options, &error);
    if (!module) {
      state.SkipWithError(error.c_str());
      return;
    }
    auto instance = module->CreateInstance(static_cast<std::size_t>(module->FirstPluginClass()), &error);
    if (!instance) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(instance.get());
  }
}

BENCHMARK_CAPTURE(LoadAndCreate, KorvelinClap, KV_CLAP_PATH)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAndCreate, ZamCompClap, "/usr/lib/clap/ZamComp.clap")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAndCreate, KorvelinVst3, KV_VST3_PATH)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAndCreate, ZamCompVst3, "/usr/lib/vst3/ZamComp.vst3")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
