// The VST3 wrapper's buses, processing setup and audio block.
#include <algorithm>
#include <bit>
#include <cstring>

#include "fw/formats/channel_layouts.h"
#include "fw/formats/ui_context.h"
#include "fw/formats/utf_text.h"
#include "vst3_abi/speaker_arrangement.h"
#include "vst3_plugin.h"

namespace fw {

using namespace vst3_abi;

namespace {

constexpr int kDefaultMaxFrames = 1024;
// Longer host blocks are processed in slices of this size.
constexpr int kLargestPreparedBlock = 1 << 15;

SpeakerArrangement ArrangementFor(int channels) {
  if (channels == 1) return kArrMono;
  if (channels == 2) return kArrStereo;
  if (channels <= 0) return kArrEmpty;
  return channels >= 64 ? ~SpeakerArrangement{0} : (SpeakerArrangement{1} << channels) - 1;
}

int ChannelsOf(SpeakerArrangement arrangement) {
  return std::popcount(arrangement);
}

// The output's silence flags of a pass-through: each output channel is what its input is (outputs beyond the inputs
// carry the last input), and without inputs every output is silent.
std::uint64_t PassedSilenceFlags(std::uint64_t inputFlags, int nIn, int nOut) noexcept {
  std::uint64_t flags = 0;
  for (int i = 0; i < std::min(nOut, 64); ++i) {
    const bool silent = nIn <= 0 || ((inputFlags >> std::min(i, nIn - 1)) & 1u) != 0;
    if (silent) flags |= std::uint64_t{1} << i;
  }
  return flags;
}

}  // namespace

Vst3Plugin::Vst3Plugin(std::unique_ptr<Plugin> plugin, FUnknown* factoryContext)
    : plugin_(std::move(plugin)), factoryContext_(factoryContext) {
  ChannelLayouts layouts = ReadChannelLayouts(plugin_->Config().channelIO);
  layouts_ = std::move(layouts.list);
  maxInputs_ = layouts.maxInputs;
  maxOutputs_ = layouts.maxOutputs;
  // The widest layout until the host asks for another: the last of the list, stereo for "1-1 1-2 2-2".
  input_.arrangement = ArrangementFor(layouts_.back().inputs);
  output_.arrangement = ArrangementFor(layouts_.back().outputs);
  PrepareBuffers(kDefaultMaxFrames);
  plugin_->SetParamEditListener(this);
  plugin_->SetStateChangeListener(this);
}

Vst3Plugin::~Vst3Plugin() {
  StopIdle();
  UiLock lock(UiMutex());
  plugin_->SetParamEditListener(nullptr);
  plugin_->SetStateChangeListener(nullptr);
  if (handler_ != nullptr) handler_->Release();
  handler_ = nullptr;
  plugin_.reset();
}

void Vst3Plugin::PrepareBuffers(int maxFrames) {
  const int frames = maxFrames > 0 ? std::min(maxFrames, kLargestPreparedBlock) : kDefaultMaxFrames;
  scratch_.Prepare(maxInputs_, maxOutputs_, frames);
}

std::int32_t Vst3Plugin::GetBusCount(MediaType type, BusDirection dir) const {
  if (type != kAudio) return 0;
  if (dir == kInput) return maxInputs_ > 0 ? 1 : 0;
  if (dir == kOutput) return maxOutputs_ > 0 ? 1 : 0;
  return 0;
}

TResult Vst3Plugin::GetBusInfo(MediaType type, BusDirection dir, std::int32_t index, BusInfo& bus) const {
  if (index < 0 || index >= GetBusCount(type, dir)) return kInvalidArgument;
  // Every byte is set, so that the host reads the same struct on every call.
  std::memset(&bus, 0, sizeof bus);
  bus.mediaType = kAudio;
  bus.direction = dir;
  bus.channelCount = ChannelsOf(dir == kInput ? input_.arrangement : output_.arrangement);
  Utf8ToUtf16(dir == kInput ? "Input" : "Output", bus.name, std::size(bus.name));
  bus.busType = kMain;
  bus.flags = kBusDefaultActive;
  return kResultTrue;
}

TResult Vst3Plugin::ActivateBus(MediaType type, BusDirection dir, std::int32_t index, bool state) {
  if (index < 0 || index >= GetBusCount(type, dir)) return kInvalidArgument;
  (dir == kInput ? input_ : output_).active = state;
  return kResultTrue;
}

TResult Vst3Plugin::SetActive(bool state) {
  active_ = state;
  return kResultOk;
}

TResult Vst3Plugin::SetBusArrangements(const SpeakerArrangement* inputs, std::int32_t numIns,
                                       const SpeakerArrangement* outputs, std::int32_t numOuts) {
  if (active_ || numIns != GetBusCount(kAudio, kInput) || numOuts != GetBusCount(kAudio, kOutput)) return kResultFalse;
  if ((numIns > 0 && inputs == nullptr) || (numOuts > 0 && outputs == nullptr)) return kResultFalse;
  const SpeakerArrangement in = numIns > 0 ? inputs[0] : kArrEmpty;
  const SpeakerArrangement out = numOuts > 0 ? outputs[0] : kArrEmpty;
  // Only the layouts of the configuration, each in its standard arrangement; anything else keeps the current ones.
  for (const ChannelLayout& layout : layouts_) {
    if (in == ArrangementFor(layout.inputs) && out == ArrangementFor(layout.outputs)) {
      input_.arrangement = in;
      output_.arrangement = out;
      return kResultTrue;
    }
  }
  return kResultFalse;
}

TResult Vst3Plugin::GetBusArrangement(BusDirection dir, std::int32_t index, SpeakerArrangement& arr) const {
  if (index < 0 || index >= GetBusCount(kAudio, dir)) return kInvalidArgument;
  arr = dir == kInput ? input_.arrangement : output_.arrangement;
  return kResultTrue;
}

TResult Vst3Plugin::CanProcessSampleSize(std::int32_t symbolicSampleSize) const {
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

std::uint32_t Vst3Plugin::GetLatencySamples() const {
  return static_cast<std::uint32_t>(std::max(plugin_->Config().latency, 0));
}

TResult Vst3Plugin::SetupProcessing(const ProcessSetup& setup) {
  setup_ = setup;
  // Buffers change only while the audio thread is away; a host that asks while active keeps the old size (longer
  // blocks are sliced).
  if (!active_) PrepareBuffers(setup.maxSamplesPerBlock);
  return kResultOk;
}

// ---- audio thread ---------------------------------------------------------------------------------------------------

void Vst3Plugin::ApplyParameterChanges(IParameterChanges* changes) noexcept {
  if (changes == nullptr) return;
  const std::int32_t queues = changes->GetParameterCount();
  for (std::int32_t i = 0; i < queues; ++i) {
    IParamValueQueue* queue = changes->GetParameterData(i);
    if (queue == nullptr) continue;
    const std::int32_t points = queue->GetPointCount();
    if (points <= 0) continue;
    // Nothing reads a parameter inside a block: the block's last value is the one that counts.
    std::int32_t offset = 0;
    ParamValue value = 0.0;
    if (queue->GetPoint(points - 1, offset, value) != kResultOk) continue;
    if (StoreParamNormalized(queue->GetParameterId(), value) == kResultTrue) {
      editorBehind_.store(true, std::memory_order_relaxed);
    }
  }
}

TResult Vst3Plugin::Process(ProcessData& data) noexcept {
  // Parameter changes come first, also in a flush call without audio.
  ApplyParameterChanges(data.inputParameterChanges);
  if (data.numSamples <= 0 || data.numOutputs <= 0 || data.outputs == nullptr) return kResultOk;
  AudioBusBuffers& out = data.outputs[0];
  const AudioBusBuffers* in = data.numInputs > 0 && data.inputs != nullptr ? &data.inputs[0] : nullptr;
  const int nIn = in != nullptr ? in->numChannels : 0;
  out.silenceFlags = PassedSilenceFlags(in != nullptr ? in->silenceFlags : 0, nIn, out.numChannels);
  if (data.symbolicSampleSize == kSample64) {
    scratch_.Process<double, double>(*plugin_, in != nullptr ? in->channelBuffers64 : nullptr, nIn,
                                     out.channelBuffers64, out.numChannels, data.numSamples);
  } else {
    scratch_.Process<float, float>(*plugin_, in != nullptr ? in->channelBuffers32 : nullptr, nIn, out.channelBuffers32,
                                   out.numChannels, data.numSamples);
  }
  return kResultOk;
}

}  // namespace fw
