#pragma once
// The CLAP wrapper's logic for one instance. The host sees only `record_`; the C-ABI trampolines of the *_abi.cpp
// files turn its calls into calls of this class.
//
// Threads, as the CLAP tags say: Process, Reset and Flush are [audio-thread] (Flush is [main-thread] while
// inactive) and touch only atomics and the prepared buffers; everything else is [main-thread] and takes UiMutex()
// before reaching into the plug-in. The plug-in object lives exactly as long as the wrapper.
//
// Parameter edits: the editor's (this object is the plug-in's ParamEditListener) go through a lock-free queue to the
// next process() or params.flush(), which hand them to the host as GESTURE_BEGIN, PARAM_VALUE, GESTURE_END; while
// the host is not processing, the wrapper asks it for a flush. The host's own values (PARAM_VALUE events) reach an
// open editor on the user-interface thread: process() only raises a flag that the next tick turns into
// SendParamValuesToEditor.
//
// State changes outside the parameters (the plug-in's InformHostOfStateChange) reach the host as "clap.state"
// markDirty, on its main thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "clap_abi/events.h"
#include "clap_abi/ext/audio_ports.h"
#include "clap_abi/ext/audio_ports_config.h"
#include "clap_abi/ext/gui.h"
#include "clap_abi/ext/params.h"
#include "clap_abi/ext/posix_fd_support.h"
#include "clap_abi/ext/timer_support.h"
#include "clap_abi/host.h"
#include "clap_abi/plugin.h"
#include "clap_abi/process.h"
#include "clap_abi/stream.h"
#include "fw/clap/clap_plugin.h"
#include "fw/config.h"
#include "fw/formats/idle_thread.h"
#include "fw/formats/param_edit_queue.h"
#include "fw/formats/scratch_audio.h"
#include "fw/editor_window.h"

namespace fw {

class ClapWrapper final : private ParamEditListener, private StateChangeListener {
 public:
  ClapWrapper(const clap_abi::PluginDescriptor* descriptor, const clap_abi::Host* host);
  ~ClapWrapper() override;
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
  // [audio-thread] From StartProcessing and StopProcessing.
  void SetProcessing(bool processing) noexcept { processing_.store(processing, std::memory_order_relaxed); }
  const void* GetExtension(const char* id) const;
  // [main-thread] The host's answer to requestCallback: a state change waiting for it becomes markDirty.
  void OnMainThread();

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
  // [audio-thread] while active, else [main-thread]: the host's values in, the editor's edits out.
  void Flush(const clap_abi::InputEvents* in, const clap_abi::OutputEvents* out) noexcept;

  // --- "clap.state"
  bool SaveState(const clap_abi::OStream& stream);
  bool LoadState(const clap_abi::IStream& stream);

  // --- "clap.latency", "clap.timer-support"
  std::uint32_t Latency() const;
  void OnTimer(clap_abi::Id timerId);

  // --- "clap.gui" (embedded only: "x11" on Linux, "win32" on Windows) and, on Linux, "clap.posix-fd-support"
  // (clap_wrapper_gui.cpp). The editor opens with GuiCreate and closes with GuiDestroy; its window exists from
  // GuiSetParent on. It draws on a 30-per-second host timer; a host without timers leaves the drawing to the wrapper's
  // idle timer. On Linux it reads its X events when the host reports the X connection readable (else on the timer);
  // on Windows its messages come through the host's message loop.
  bool GuiIsApiSupported(const char* api, bool isFloating) const;
  bool GuiCreate(const char* api, bool isFloating);
  void GuiDestroy();
  bool GuiGetSize(std::uint32_t& width, std::uint32_t& height) const;
  bool GuiAdjustSize(std::uint32_t& width, std::uint32_t& height) const;
  bool GuiSetSize(std::uint32_t width, std::uint32_t height);
  bool GuiSetParent(const clap_abi::Window& window);
  bool GuiShow(bool visible);
  void OnFd(int fd, clap_abi::PosixFdFlags flags);

 private:
  const ChannelLayout& Selected() const { return layouts_[selected_]; }
  // [audio-thread] while active, else [main-thread]
  void ApplyEvents(const clap_abi::InputEvents* events) noexcept;
  void SendEdits(const clap_abi::OutputEvents* out) noexcept;
  // ParamEditListener: the editor's edits, with UiMutex() held.
  void BeginEdit(int paramIdx) override;
  void SetValue(int paramIdx, double normalized) override;
  void EndEdit(int paramIdx) override;
  // StateChangeListener, with UiMutex() held: the host is asked for a main-thread callback, which marks the project
  // dirty ("clap.state" markDirty is [main-thread]; the idle tick may run on the wrapper's own thread).
  void StateChanged() override;
  // With UiMutex() held: the editor follows values the host changed since the last call.
  void FollowHostValues();
  void StopIdle();
  // One idle tick, with UiMutex() held.
  void TickInContext();
  void CloseGuiWindow();
  template <typename Extension>
  const Extension* HostExtension(const char* id) const {
    return host_->getExtension != nullptr ? static_cast<const Extension*>(host_->getExtension(host_, id)) : nullptr;
  }

  clap_abi::Plugin record_{};
  const clap_abi::Host* host_;
  std::unique_ptr<Plugin> plugin_;
  std::vector<ChannelLayout> layouts_;
  std::size_t selected_ = 0;
  int maxInputs_ = 0;
  int maxOutputs_ = 0;
  bool active_ = false;
  std::atomic<bool> processing_{false};
  ScratchAudio scratch_;
  ParamEditQueue edits_;
  // Raised where the host's events moved a value; cleared by the user-interface context.
  std::atomic<bool> editorBehind_{false};
  // Raised by StateChanged; OnMainThread tells the host.
  std::atomic<bool> dirtyPending_{false};

  // The idle tick: the host's timer when it offers one, else the wrapper's own thread.
  const clap_abi::HostTimerSupport* hostTimer_ = nullptr;
  clap_abi::Id timerId_ = clap_abi::kInvalidId;
  IdleThread idleThread_;

  // The editor: open between GuiCreate and GuiDestroy.
  bool guiOpen_ = false;
  std::unique_ptr<EditorWindow> window_;
  clap_abi::Id guiTimerId_ = clap_abi::kInvalidId;
  const clap_abi::HostPosixFdSupport* hostFd_ = nullptr;
  int watchedFd_ = -1;
};

}  // namespace fw
