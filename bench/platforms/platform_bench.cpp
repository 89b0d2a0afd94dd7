// The same measurements on each system the deliverables are built for, so that the Windows build under Wine and the
// Linux build can be put side by side in one run (side_by_side.sh): process() of the built CLAP file through its
// real entry at 32, 512 and 4096 frames (stereo, 32-bit; goal: Windows within 1.2 x of Linux), loading the module
// and creating one instance as a DAW does (each format), and one full frame of the real editor at scale 2 (every
// control drawn, the main page of a restored project).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clap_abi/entry.h"
#include "clap_abi/events.h"
#include "clap_abi/host.h"
#include "clap_abi/plugin.h"
#include "clap_abi/plugin_factory.h"
#include "clap_abi/process.h"
#include "fw/graphics.h"
#include "fw/offscreen_window.h"
#include "host_platform.h"
#include "korvelin/korvelin.h"
#include "main_loop.h"
#include "module.h"
#include "state_chunk_items.h"

namespace {

std::uint32_t NoEvents(const clap_abi::InputEvents*) { return 0; }
const clap_abi::EventHeader* NoEvent(const clap_abi::InputEvents*, std::uint32_t) { return nullptr; }
bool DropEvent(const clap_abi::OutputEvents*, const clap_abi::EventHeader*) { return true; }
const void* NoExtension(const clap_abi::Host*, const char*) { return nullptr; }
void Ignore(const clap_abi::Host*) {}

// The CLAP file opened as a host opens it, one instance activated for stereo blocks of up to 4096 frames.
class ClapUnderBench {
 public:
  ClapUnderBench() {
    std::string error;
    library_ = kvhost::PluginLibrary::Open(KV_CLAP_PATH, &error);
    if (!library_) return;
    entry_ = static_cast<const clap_abi::PluginEntry*>(library_->Symbol(clap_abi::kEntrySymbol));
    if (entry_ == nullptr || !entry_->init(KV_CLAP_PATH)) return;
    const auto* factory = static_cast<const clap_abi::PluginFactory*>(entry_->getFactory(clap_abi::kPluginFactoryId));
    host_.clapVersion = clap_abi::kVersion;
    host_.name = "bench";
    host_.vendor = "";
    host_.url = "";
    host_.version = "1";
    host_.getExtension = NoExtension;
    host_.requestRestart = Ignore;
    host_.requestProcess = Ignore;
    host_.requestCallback = Ignore;
    const clap_abi::PluginDescriptor* descriptor = factory->getPluginDescriptor(factory, 0);
    plugin_ = factory->createPlugin(factory, &host_, descriptor->id);
    if (plugin_ == nullptr || !plugin_->init(plugin_) || !plugin_->activate(plugin_, 48000, 1, 4096) ||
        !plugin_->startProcessing(plugin_)) {
      plugin_ = nullptr;
    }
  }
  ~ClapUnderBench() {
    if (plugin_ != nullptr) {
      plugin_->stopProcessing(plugin_);
      plugin_->deactivate(plugin_);
      plugin_->destroy(plugin_);
    }
    if (entry_ != nullptr) entry_->deinit();
  }
  ClapUnderBench(const ClapUnderBench&) = delete;
  ClapUnderBench& operator=(const ClapUnderBench&) = delete;

  const clap_abi::Plugin* Plugin() const { return plugin_; }

 private:
  std::unique_ptr<kvhost::PluginLibrary> library_;
  const clap_abi::PluginEntry* entry_ = nullptr;
  clap_abi::Host host_{};
  const clap_abi::Plugin* plugin_ = nullptr;
};

void BM_ClapProcess(benchmark::State& state) {
  ClapUnderBench clap;
  if (clap.Plugin() == nullptr) {
    state.SkipWithError("the CLAP file could not be loaded and activated");
    return;
  }
  const auto frames = static_cast<std::uint32_t>(state.range(0));
  std::vector<float> inL(frames, 0.25f), inR(frames, -0.25f), outL(frames), outR(frames);
  float* in[2] = {inL.data(), inR.data()};
  float* out[2] = {outL.data(), outR.data()};
  clap_abi::AudioBuffer input{in, nullptr, 2, 0, 0};
  clap_abi::AudioBuffer output{out, nullptr, 2, 0, 0};
  const clap_abi::InputEvents inEvents{nullptr, NoEvents, NoEvent};
  const clap_abi::OutputEvents outEvents{nullptr, DropEvent};
  clap_abi::Process process{};
  process.steadyTime = 0;
  process.framesCount = frames;
  process.audioInputs = &input;
  process.audioOutputs = &output;
  process.audioInputsCount = process.audioOutputsCount = 1;
  process.inEvents = &inEvents;
  process.outEvents = &outEvents;
  for (auto _ : state) {
    clap.Plugin()->process(clap.Plugin(), &process);
    process.steadyTime += frames;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames * 2);
}
BENCHMARK(BM_ClapProcess)->Arg(32)->Arg(512)->Arg(4096);

void BM_LoadAndCreate(benchmark::State& state, const char* path) {
  kvhost::MainLoop loop;
  kvhost::HostOptions options;
  options.printPluginLog = false;
  for (auto _ : state) {
    std::string error;
    auto module = kvhost::Module::Load(path, loop, options, &error);
    auto instance = module ? module->CreateInstance(static_cast<std::size_t>(module->FirstPluginClass()), &error)
                           : nullptr;
    if (!instance) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(instance.get());
  }
}
BENCHMARK_CAPTURE(BM_LoadAndCreate, Clap, KV_CLAP_PATH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndCreate, Vst3, KV_VST3_PATH)->Unit(benchmark::kMillisecond);

// The real editor's main page of a restored project, every control drawn anew at scale 2, as after a resize or a
// change of language: the drawing itself (vector graphics, text, gradients) into the window's image.
void BM_EditorFullFrameAtScale2(benchmark::State& state) {
  auto plugin = std::make_unique<korvelin::Korvelin>(fw::InstanceInfo{});
  testing_support::StateItems items;
  items.projectName = "Night Drive";
  items.carriedSeconds = 7 * 3600 + 42 * 60;
  if (plugin->UnserializeState(testing_support::BuildChunk(items), 0) < 0) std::abort();
  auto* ui = dynamic_cast<fw::Graphics*>(plugin->OpenEditor());
  if (ui == nullptr) std::abort();
  ui->Resize(ui->Width(), ui->Height(), 2.0f, false);
  fw::OffscreenWindow window(*ui);
  window.RenderAtDrawScale();  // the glyphs and images that later frames find ready
  for (auto _ : state) {
    ui->SetAllControlsDirty();
    benchmark::DoNotOptimize(window.RenderAtDrawScale());
  }
  plugin->CloseEditor();
}
BENCHMARK(BM_EditorFullFrameAtScale2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
