// One stereo block of 512 32-bit frames through each wrapper's process entry, beside memcpy of the same samples
// (goal: within 1.5 x). The wrappers are linked in directly, so only their own work is measured.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "clap_abi/host.h"
#include "clap_abi/plugin.h"
#include "clap_abi/process.h"
#include "fw/clap/clap_plugin.h"
#include "fw/vst3/vst3_module.h"
#include "korvelin/korvelin.h"
#include "korvelin/vst3_class_info.h"
#include "vst3_abi/audio_processor.h"
#include "vst3_abi/component.h"

namespace {

constexpr int kFrames = 512;

// The pointer arrays are declared after the vectors, so they are initialized from vectors that
// already exist; a copy of a block would still point into the original's vectors.
struct StereoBlock {
  std::vector<float> inL = std::vector<float>(kFrames, 0.25f), inR = std::vector<float>(kFrames, -0.25f);
  std::vector<float> outL = std::vector<float>(kFrames), outR = std::vector<float>(kFrames);
  float* in[2] = {inL.data(), inR.data()};
  float* out[2] = {outL.data(), outR.data()};
};

// The baseline: two plain channel copies of 512 floats, counted as 1,024 samples per iteration
// like both wrappers.
void BM_Memcpy(benchmark::State& state) {
  StereoBlock block;
  for (auto _ : state) {
    std::memcpy(block.out[0], block.in[0], kFrames * sizeof(float));
    std::memcpy(block.out[1], block.in[1], kFrames * sizeof(float));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames * 2);
}
BENCHMARK(BM_Memcpy);

// Creates the component through the factory, gets its processor interface, then calls
// SetupProcessing, SetActive and SetProcessing in that order before the timed Process calls.
void BM_Vst3Process(benchmark::State& state) {
  static const fw::Vst3ClassDescription description{.classId = korvelin::kProcessorClassId,
                                                    .create = korvelin::CreateVst3Instance};
  vst3_abi::IPluginFactory* factory = fw::Vst3GetPluginFactory(description);
  void* obj = nullptr;
  factory->CreateInstance(reinterpret_cast<const char*>(description.classId.data()), vst3_abi::IComponent::kIid.data(),
                          &obj);
  auto* component = static_cast<vst3_abi::IComponent*>(obj);
  void* processorObj = nullptr;
  component->QueryInterface(vst3_abi::IAudioProcessor::kIid.data(), &processorObj);
  auto* processor = static_cast<vst3_abi::IAudioProcessor*>(processorObj);
  // Realtime, 32-bit samples, at most 512 frames a block, 48 kHz.
  vst3_abi::ProcessSetup setup{vst3_abi::kRealtime, vst3_abi::kSample32, kFrames, 48000};
  processor->SetupProcessing(setup);
  component->SetActive(1);
  processor->SetProcessing(1);

  StereoBlock block;
  vst3_abi::AudioBusBuffers in{};
  in.numChannels = 2;
  in.channelBuffers32 = block.in;
  vst3_abi::AudioBusBuffers out{};
  out.numChannels = 2;
  out.channelBuffers32 = block.out;
  // Zero-initialized, so every field not set below (parameter and event data among them) stays
  // null or zero.
  vst3_abi::ProcessData data{};
  data.symbolicSampleSize = vst3_abi::kSample32;
  data.numSamples = kFrames;
  data.numInputs = data.numOutputs = 1;
  data.inputs = &in;
  data.outputs = &out;
  for (auto _ : state) {
    processor->Process(data);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames * 2);
  // Teardown runs in the reverse order of setup: processing off, deactivation, then the processor,
  // component and factory references are released.
  processor->SetProcessing(0);
  component->SetActive(0);
  processor->Release();
  component->Release();
  factory->Release();
}
BENCHMARK(BM_Vst3Process);

std::unique_ptr<fw::Plugin> MakeKorvelin(const fw::InstanceInfo& info) {
  return std::make_unique<korvelin::Korvelin>(info);
}

void BM_ClapProcess(benchmark::State& state) {
  clap_abi::PluginDescriptor descriptor{};
  descriptor.clapVersion = clap_abi::kVersion;
  descriptor.id = "bench";
  descriptor.name = "bench";
  clap_abi::Host host{};
  host.clapVersion = clap_abi::kVersion;
  host.name = "bench";
  // Returns null for every extension id, so the plug-in is given no host extensions.
  host.getExtension = [](const clap_abi::Host*, const char*) -> const void* { return nullptr; };
  const clap_abi::Plugin* plugin = fw::CreateClapPlugin(&descriptor, &host, MakeKorvelin);
  // Activates at 48 kHz with blocks of 1 to 512 frames, then starts processing before the timed
  // loop.
  plugin->activate(plugin, 48000, 1, kFrames);
  plugin->startProcessing(plugin);

  StereoBlock block;
  // Only the 32-bit channel pointers are set; the 64-bit pointer is null.
  clap_abi::AudioBuffer in{block.in, nullptr, 2, 0, 0};
  clap_abi::AudioBuffer out{block.out, nullptr, 2, 0, 0};
  clap_abi::Process process{};
  process.framesCount = kFrames;
  process.audioInputs = &in;
  process.audioOutputs = &out;
  process.audioInputsCount = process.audioOutputsCount = 1;
  for (auto _ : state) {
    plugin->process(plugin, &process);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames * 2);
  plugin->stopProcessing(plugin);
  plugin->deactivate(plugin);
  // destroy comes last, after processing has stopped and the plug-in is deactivated.
  plugin->destroy(plugin);
}
BENCHMARK(BM_ClapProcess);

}  // namespace

BENCHMARK_MAIN();
