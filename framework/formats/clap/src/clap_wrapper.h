#pragma once
// The CLAP wrapper's logic for one instance. The host sees only `record_`; the C-ABI trampolines of the *_abi.cpp
// files turn its calls into calls of this class.
//
// Threads, as the CLAP tags say: Process, Reset and Flush are [audio-thread] (Flush is [main-thread] while
// inactive) and touch only atomics and the prepared buffers; everything else is [main-thread] and takes UiMutex()
// before reaching into the plug-in. The plug-in object lives exactly as long as the wrapper.

#include <cstdint>
#include <memory>
#include <vector>

#include "clap_abi/events.h"
#include "clap_abi/ext/audio_ports.h"
#include "clap_abi/ext/audio_ports_config.h"
#include "clap_abi/ext/params.h"
#include "clap_abi/ext/timer_support.h"
#include "clap_abi/host.h"
#include "clap_abi/plugin.h"
#include "clap_abi/process.h"
#include "clap_abi/stream.h"
#include "fw/clap/clap_plugin.h"
#include "fw/config.h"
#include "fw/formats/idle_thread.h"
#include "fw/formats/scratch_audio.h"

namespace fw {

class ClapWrapper {
 public:
  ClapWrapper(const clap_abi::PluginDescriptor* descriptor, const clap_abi::Host* host);
  ~ClapWrapper();
  ClapWrapper(const ClapWrapper&) = delete;
  ClapWrapper& operator=(const ClapWrapper&) = delete;

  // Takes the plug-in object; called once, right after construction.
  void Adopt(std::unique_ptr<Plugin> plugin);
  const clap_abi::Plugin* Record() const { return &record_; }
  static ClapWrapper* From(const clap_abi::Plugin* record) { return static_cast<ClapWrapper*>(record->pluginData); }

  // --- plug-in record
  bool Init();
  bool Activate(double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames);
  void Deactivate();
  clap_abi::ProcessStatus Process(const clap_abi::Process& process) noexcept;
  const void* GetExtension(const char* id) const;

  // --- "clap.audio-ports" and "clap.audio-ports-config"
  std::uint32_t PortCount(bool isInput) const;
  bool PortInfo(std::uint32_t index, bool isInput, clap_abi::AudioPortInfo& info) const;
  std::uint32_t ConfigCount() const { return static_cast<std::uint32_t>(layouts_.size()); }
  bool ConfigInfo(std::uint32_t index, clap_abi::AudioPortsConfig& config) const;
  bool SelectConfig(clap_abi::Id id);

  // --- "clap.params"
  std::uint32_t ParamCount() const;
  bool ParamInfo(std::uint32_t index, clap_abi::ParamInfo& info) const;
  bool ParamValue(clap_abi::Id id, double& value) const;
  bool ValueToText(clap_abi::Id id, double value, char* out, std::uint32_t capacity) const;
  bool TextToValue(clap_abi::Id id, const char* text, double& value) const;
  // [audio-thread] while active, else [main-thread]
  void ApplyEvents(const clap_abi::InputEvents* events) noexcept;

  // --- "clap.state"
  bool SaveState(const clap_abi::OStream& stream);
  bool LoadState(const clap_abi::IStream& stream);

  // --- "clap.latency", "clap.timer-support"
  std::uint32_t Latency() const;
  void OnTimer(clap_abi::Id timerId);

 private:
  const ChannelLayout& Selected() const { return layouts_[selected_]; }
  void StopIdle();

  clap_abi::Plugin record_{};
  const clap_abi::Host* host_;
  std::unique_ptr<Plugin> plugin_;
  std::vector<ChannelLayout> layouts_;
  std::size_t selected_ = 0;
  int maxInputs_ = 0;
  int maxOutputs_ = 0;
  bool active_ = false;
  ScratchAudio scratch_;

  // The idle tick: the host's timer when it offers one, else the wrapper's own thread.
  const clap_abi::HostTimerSupport* hostTimer_ = nullptr;
  clap_abi::Id timerId_ = clap_abi::kInvalidId;
  IdleThread idleThread_;
};

}  // namespace fw
