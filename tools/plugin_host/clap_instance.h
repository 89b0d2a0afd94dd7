// One CLAP plug-in instance and the host record it talks to.
//
// [main-thread] as Instance says. The host callbacks a plug-in may make from any thread (requestCallback,
// requestRestart, requestProcess, log, thread checks) only touch atomics and the loop's wake flag.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "callback_counters.h"
#include "clap_abi/entry.h"
#include "clap_abi/events.h"
#include "clap_abi/ext/audio_ports.h"
#include "clap_abi/ext/audio_ports_config.h"
#include "clap_abi/ext/gui.h"
#include "clap_abi/ext/latency.h"
#include "clap_abi/ext/params.h"
#include "clap_abi/ext/posix_fd_support.h"
#include "clap_abi/ext/state.h"
#include "clap_abi/ext/timer_support.h"
#include "clap_abi/host.h"
#include "clap_abi/plugin.h"
#include "clap_abi/plugin_factory.h"
#include "clap_abi/process.h"
#include "instance.h"
#include "main_loop.h"

namespace kvhost {

// Construct, then check Ok(); error_ explains a failure.
class ClapInstance final : public Instance {
 public:
  // Creates and initialises the plug-in `classInfo.id`; check Ok() afterwards.
  ClapInstance(const clap_abi::PluginFactory* factory, ClassInfo classInfo, MainLoop& loop,
               const HostOptions& options, CallbackCounters& counters);
  ~ClapInstance() override;
  // Not copyable because host_.hostData, the loop hook and the timer and descriptor lambdas all
  // hold `this`; the declared copy operations also suppress implicit moves.
  ClapInstance(const ClapInstance&) = delete;
  ClapInstance& operator=(const ClapInstance&) = delete;

  // True from a successful create and init until Release.
  bool Ok() const { return plugin_ != nullptr; }
  const std::string& Error() const { return error_; }

  const ClassInfo& Class() const override { return class_; }
  double CreateMilliseconds() const override { return createMs_; }
  double ActivateMilliseconds() const override { return activateMs_; }
  // A CLAP state is one blob, which is why SaveState empties controller.
  bool IsSingleComponent() const override { return true; }
  std::vector<BusInfo> Buses() override;
  std::vector<ParamInfo> Params() override;
  bool SetParam(std::uint32_t id, double value, ValueKind kind, std::string* error) override;
  bool Flush(std::string* error) override;
  bool SupportsSampleSize(SampleSize size) override;
  bool Activate(double sampleRate, std::uint32_t maxFrames, Layout layout, SampleSize size,
                std::string* error) override;
  void Deactivate() override;
  bool IsActive() const override { return active_; }
  std::uint32_t LatencySamples() override;
  bool Process(const float* const* inputs, float* const* outputs, std::uint32_t frames) override;
  bool Process(const double* const* inputs, double* const* outputs, std::uint32_t frames) override;
  bool HasState() const override { return state_ != nullptr; }
  bool SaveState(StateBlob* state, std::string* error) override;
  bool SaveStateInto(MemoryStream& sink, std::string* error) override;
  bool LoadState(const StateBlob& state, std::string* error) override;
  // Read calls the stream saw during the last LoadState, counted even when the load failed.
  std::uint64_t LastLoadReadCalls() const override { return lastLoadReadCalls_; }
  bool OpenEditor(NativeWindow parent, EditorResizeFunc resize, int* width, int* height,
                  std::string* error) override;
  void CloseEditor() override;

 private:
  // Owns the channel samples of one port. AudioBuffer points at the pointer array for the
  // activated sample size, and only that array and its data are filled.
  struct Port {
    std::uint32_t channels = 0;
    std::vector<std::vector<float>> data32;
    std::vector<std::vector<double>> data64;
    std::vector<float*> pointers32;
    std::vector<double*> pointers64;
  };

  // --- host callbacks (C ABI trampolines live in clap_instance.cpp) ---
  friend struct ClapHostCallbacks;
  const void* HostExtension(const char* id) const;
  bool RegisterTimer(std::uint32_t periodMs, clap_abi::Id* timerId);
  bool UnregisterTimer(clap_abi::Id timerId);
  bool RegisterFd(int fd, std::uint32_t flags);
  bool ModifyFd(int fd, std::uint32_t flags);
  bool UnregisterFd(int fd);
  void OnOutputEvent(const clap_abi::EventHeader* event);
  bool RequestResize(std::uint32_t width, std::uint32_t height);

  template <typename Sample>
  bool ProcessBlock(const Sample* const* inputs, Sample* const* outputs, std::uint32_t frames);
  bool QueryPorts(bool isInput, std::vector<clap_abi::AudioPortInfo>* ports);
  // Chooses the plug-in's port configuration ("clap.audio-ports-config") whose main ports match `layout`.
  bool SelectPortsConfig(Layout layout);
  // Teardown shared by the destructor; it may be called more than once.
  void Release();

  ClassInfo class_;
  MainLoop& loop_;
  // Held by value, so host_.name's pointer into hostName stays valid for the instance's life.
  HostOptions options_;
  // Shared with the caller, which must keep it alive at least as long as this instance.
  CallbackCounters& counters_;
  // The constructing thread; IsMainThread compares against it.
  std::thread::id mainThread_;
  // Handed to the plug-in by address, so it must not move for the instance's life.
  clap_abi::Host host_{};
  const clap_abi::Plugin* plugin_ = nullptr;
  // Extension tables from the plug-in; each is null when the plug-in lacks that extension.
  const clap_abi::PluginParams* params_ = nullptr;
  const clap_abi::PluginState* state_ = nullptr;
  const clap_abi::PluginAudioPorts* audioPorts_ = nullptr;
  const clap_abi::PluginAudioPortsConfig* portsConfig_ = nullptr;
  const clap_abi::PluginLatency* latency_ = nullptr;
  std::string error_;
  double createMs_ = 0;
  double activateMs_ = 0;

  std::vector<std::uint32_t> timers_;  // loop timer ids registered by the plug-in
  std::vector<int> fds_;
  // Returned by AddHook and removed in Release.
  std::uint32_t hookId_ = 0;
  // Set from any thread by the trampolines and cleared by the loop hook with exchange.
  std::atomic<bool> callbackRequested_{false};
  std::atomic<bool> flushRequested_{false};
  int openGestures_ = 0;  // GESTURE_BEGIN out events not yet ended

  // active_ runs from a successful Activate to Deactivate; processing_ runs from startProcessing
  // until it is stopped.
  bool active_ = false;
  bool processing_ = false;
  SampleSize sampleSize_ = SampleSize::k32;
  std::uint32_t maxFrames_ = 0;
  // Frames processed since Activate, passed as each block's steady time.
  std::int64_t steadyTime_ = 0;
  Layout layout_;
  std::vector<Port> inPorts_;
  std::vector<Port> outPorts_;
  std::vector<clap_abi::AudioBuffer> inBuffers_;
  std::vector<clap_abi::AudioBuffer> outBuffers_;
  // Holds SetParam events until Flush or the next processed block consumes them.
  std::vector<clap_abi::EventParamValue> pending_;  // reserved on Activate: no allocation in Process
  std::uint64_t lastLoadReadCalls_ = 0;

  const clap_abi::PluginGui* gui_ = nullptr;  // set while the editor is open
  // Cleared when the editor closes; RequestResize refuses while it is empty.
  EditorResizeFunc editorResize_;
};

}  // namespace kvhost
