// The CLAP wrapper's instance life, audio ports, audio block and idle timer.
#include "clap_wrapper.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "clap_extensions.h"
#include "fw/formats/channel_layouts.h"
#include "fw/formats/ui_context.h"
#include "fw/formats/utf_text.h"

namespace fw {

using namespace clap_abi;

namespace {

// Frames prepared before the host activates with its own block size.
constexpr int kDefaultMaxFrames = 1024;
// Longer host blocks are processed in slices of this size.
constexpr std::uint32_t kLargestPreparedBlock = 1u << 15;

// Only mono and stereo have a port type; any other count gets null.
const char* PortType(int channels) {
  return channels == 1 ? kPortMono : channels == 2 ? kPortStereo : nullptr;
}

// For example, 6 gives "6 channels".
std::string ChannelsName(int channels) {
  if (channels == 1) return "Mono";
  if (channels == 2) return "Stereo";
  return std::to_string(channels) + " channels";
}

}  // namespace

// The record's pluginData points back at this wrapper.
ClapWrapper::ClapWrapper(const PluginDescriptor* descriptor, const Host* host)
    : record_(MakeClapRecord(descriptor, this)), host_(host) {}

ClapWrapper::~ClapWrapper() {
  // A host that destroys the instance with the editor still open.
  GuiDestroy();
  StopIdle();
  UiLock lock(UiMutex());
  if (plugin_ != nullptr) {
    // The listeners are detached under the UI lock before the plug-in is released, so it keeps no
    // pointer to this wrapper.
    plugin_->SetParamEditListener(nullptr);
    plugin_->SetStateChangeListener(nullptr);
  }
  plugin_.reset();
}

void ClapWrapper::Adopt(std::unique_ptr<Plugin> plugin) {
  plugin_ = std::move(plugin);
  // The plug-in must be non-null here; CreateClapPlugin calls Adopt only after checking it.
  plugin_->SetParamEditListener(this);
  plugin_->SetStateChangeListener(this);
  ChannelLayouts layouts = ReadChannelLayouts(plugin_->Config().channelIO);
  layouts_ = std::move(layouts.list);
  maxInputs_ = layouts.maxInputs;
  maxOutputs_ = layouts.maxOutputs;
  // The widest layout until the host chooses another: the last of the list, stereo for "1-1 1-2 2-2".
  selected_ = layouts_.size() - 1;
  // Buffers sized for the widest layout, at the default block length, until Activate sizes them
  // again.
  scratch_.Prepare(maxInputs_, maxOutputs_, kDefaultMaxFrames);
}

bool ClapWrapper::Init() {
  {
    UiLock lock(UiMutex());
    // A host without a name is given an empty string.
    plugin_->SetHost(host_->name != nullptr ? host_->name : "");
  }
  // The host's timer keeps the ticks on its main thread; without one the wrapper ticks on its own.
  const void* extension = host_->getExtension != nullptr ? host_->getExtension(host_, kExtTimerSupport) : nullptr;
  const auto* timer = static_cast<const HostTimerSupport*>(extension);
  Id id = kInvalidId;
  // The host timer is used only when it registers; its id is kept for OnTimer and for StopIdle.
  if (timer != nullptr && timer->registerTimer != nullptr &&
      timer->registerTimer(host_, static_cast<std::uint32_t>(kIdlePeriod.count()), &id)) {
    hostTimer_ = timer;
    timerId_ = id;
  } else {
    // The fallback thread calls TickInContext once every kIdlePeriod.
    idleThread_.Start([this] { TickInContext(); }, kIdlePeriod);
  }
  return true;
}

void ClapWrapper::StopIdle() {
  idleThread_.Stop();
  if (hostTimer_ != nullptr) {
    // After this, hostTimer_ is null, so a second StopIdle skips the host calls.
    if (hostTimer_->unregisterTimer != nullptr) hostTimer_->unregisterTimer(host_, timerId_);
    hostTimer_ = nullptr;
    timerId_ = kInvalidId;
  }
}

void ClapWrapper::OnTimer(Id timerId) {
  // An invalid id never matches either timer and is ignored.
  if (timerId == kInvalidId) return;
  UiLock lock(UiMutex());
  FollowHostValues();
  // One tick can serve the idle timer, the editor timer or both, depending on which ids match.
  if (timerId == timerId_) plugin_->TickIdle();
  if (timerId == guiTimerId_ && window_ != nullptr) window_->Tick();
}

void ClapWrapper::TickInContext() {
  FollowHostValues();
  plugin_->TickIdle();
  // Without the host's timers the editor window is drawn on the idle tick.
  if (window_ != nullptr && guiTimerId_ == kInvalidId) window_->Tick();
}

void ClapWrapper::StateChanged() {
  if (host_->requestCallback == nullptr) return;
  // The flag survives until OnMainThread, so several changes before the callback lead to a single
  // markDirty.
  dirtyPending_.store(true, std::memory_order_relaxed);
  host_->requestCallback(host_);
}

void ClapWrapper::OnMainThread() {
  // exchange clears the flag as it reads it, so each request is used once.
  if (!dirtyPending_.exchange(false, std::memory_order_relaxed)) return;
  if (const auto* state = HostExtension<HostState>(kExtState); state != nullptr && state->markDirty != nullptr) {
    state->markDirty(host_);
  }
}

bool ClapWrapper::Activate(double, std::uint32_t, std::uint32_t maxFrames) {
  if (active_) return false;
  // The host's maximum is clamped to 1 through 32768: 65536 becomes 32768, and 0 becomes 1.
  const std::uint32_t frames = std::clamp(maxFrames, 1u, kLargestPreparedBlock);
  scratch_.Prepare(maxInputs_, maxOutputs_, static_cast<int>(frames));
  active_ = true;
  return true;
}

void ClapWrapper::Deactivate() {
  active_ = false;
}

std::uint32_t ClapWrapper::Latency() const {
  // A negative configured latency is reported as 0.
  return static_cast<std::uint32_t>(std::max(plugin_->Config().latency, 0));
}

const void* ClapWrapper::GetExtension(const char* id) const {
  if (id == nullptr) return nullptr;
  // Extensions are matched by their exact id string; unknown ids get null.
  const std::string_view name(id);
  if (name == kExtAudioPorts) return &kClapAudioPorts;
  if (name == kExtAudioPortsConfig) return &kClapAudioPortsConfig;
  if (name == kExtParams) return &kClapParams;
  if (name == kExtState) return &kClapState;
  if (name == kExtLatency) return &kClapLatency;
  if (name == kExtTimerSupport) return &kClapTimerSupport;
  if (name == kExtGui) return &kClapGui;
#ifndef _WIN32
  // Windows has no X connection to watch.
  if (name == kExtPosixFdSupport) return &kClapPosixFdSupport;
#endif
  return nullptr;
}

// ---- audio ports ----------------------------------------------------------------------------------------------------

std::uint32_t ClapWrapper::PortCount(bool isInput) const {
  // At most one port per direction, present only when the selected layout has channels that way.
  return (isInput ? Selected().inputs : Selected().outputs) > 0 ? 1 : 0;
}

bool ClapWrapper::PortInfo(std::uint32_t index, bool isInput, AudioPortInfo& info) const {
  if (index >= PortCount(isInput)) return false;
  const int channels = isInput ? Selected().inputs : Selected().outputs;
  // Zero-filled first, so every field not set below reads as 0.
  std::memset(&info, 0, sizeof info);
  info.id = 0;
  CopyUtf8(isInput ? "Input" : "Output", info.name, sizeof info.name);
  info.flags = kAudioPortIsMain | kAudioPortSupports64Bits;
  info.channelCount = static_cast<std::uint32_t>(channels);
  info.portType = PortType(channels);
  // Processing reads every input sample before it writes the output: one buffer may serve both.
  info.inPlacePair = Selected().inputs == Selected().outputs ? 0 : kInvalidId;
  return true;
}

bool ClapWrapper::ConfigInfo(std::uint32_t index, AudioPortsConfig& config) const {
  if (index >= ConfigCount()) return false;
  const ChannelLayout& layout = layouts_[index];
  std::memset(&config, 0, sizeof config);
  // The config id is its index in layouts_: 1 in and 2 out is named "Mono to Stereo", and 2 and 2
  // is named "Stereo".
  config.id = index;
  const std::string name = layout.inputs == layout.outputs
                               ? ChannelsName(layout.inputs)
                               : ChannelsName(layout.inputs) + " to " + ChannelsName(layout.outputs);
  CopyUtf8(name, config.name, sizeof config.name);
  config.inputPortCount = layout.inputs > 0 ? 1 : 0;
  config.outputPortCount = layout.outputs > 0 ? 1 : 0;
  config.hasMainInput = layout.inputs > 0;
  config.mainInputChannelCount = static_cast<std::uint32_t>(layout.inputs);
  config.mainInputPortType = PortType(layout.inputs);
  config.hasMainOutput = layout.outputs > 0;
  config.mainOutputChannelCount = static_cast<std::uint32_t>(layout.outputs);
  config.mainOutputPortType = PortType(layout.outputs);
  return true;
}

bool ClapWrapper::SelectConfig(Id id) {
  // The layout may change only while inactive, and only to an existing index.
  if (active_ || id >= ConfigCount()) return false;
  selected_ = id;
  return true;
}

// ---- audio thread ---------------------------------------------------------------------------------------------------

ProcessStatus ClapWrapper::Process(const clap_abi::Process& process) noexcept {
  // Events are applied and edits are sent even for a block with no frames or no output.
  ApplyEvents(process.inEvents);
  SendEdits(process.outEvents);
  if (process.framesCount == 0 || process.audioOutputsCount == 0 || process.audioOutputs == nullptr) {
    return kProcessContinue;
  }
  AudioBuffer& out = process.audioOutputs[0];
  // No output channel is declared constant.
  out.constantMask = 0;
  const AudioBuffer* in = process.audioInputsCount > 0 ? process.audioInputs : nullptr;
  // Host counts are clamped to INT_MAX to fit the int parameters of Process.
  const int nIn = in != nullptr ? static_cast<int>(std::min<std::uint32_t>(in->channelCount, INT_MAX)) : 0;
  const int nOut = static_cast<int>(std::min<std::uint32_t>(out.channelCount, INT_MAX));
  const int frames = static_cast<int>(std::min<std::uint32_t>(process.framesCount, INT_MAX));
  // Each port carries either 32-bit or 64-bit samples, chosen by the host per port.
  const bool in64 = in != nullptr && in->data64 != nullptr;
  // The sample width of each side picks one of four instantiations; with no output data at all,
  // the block is skipped and processing continues.
  if (out.data64 != nullptr) {
    if (in64) {
      scratch_.Process<double, double>(*plugin_, in->data64, nIn, out.data64, nOut, frames);
    } else {
      scratch_.Process<float, double>(*plugin_, in != nullptr ? in->data32 : nullptr, nIn, out.data64, nOut, frames);
    }
  } else if (out.data32 != nullptr) {
    if (in64) {
      scratch_.Process<double, float>(*plugin_, in->data64, nIn, out.data32, nOut, frames);
    } else {
      scratch_.Process<float, float>(*plugin_, in != nullptr ? in->data32 : nullptr, nIn, out.data32, nOut, frames);
    }
  }
  return kProcessContinue;
}

}  // namespace fw
