#pragma once
// The VST3 wrapper's logic, behind the COM object of vst3_component.h: buses and layouts, processing setup and the
// audio block, parameters (the plug-in's twelve and the wrapper's bypass), state, host name and the idle tick.
//
// Threads: Process, SetProcessing and GetParamNormalized are [audio-thread]-safe: they touch atomics and the prepared
// buffers only. Every other member is [main-thread]; those that reach into the plug-in take UiMutex().
// The plug-in object is made before this object and lives exactly as long as it.
//
// Parameter edits: the editor's go to the host's IComponentHandler as beginEdit / performEdit / endEdit (this object
// is the plug-in's ParamEditListener). The host's own changes reach an open editor on the user-interface thread:
// SetParamNormalized passes them on at once; changes that arrive in Process only raise a flag that the next idle tick
// turns into SendParamValuesToEditor.
//
// State changes outside the parameters (the plug-in's InformHostOfStateChange) reach the host as
// IComponentHandler2::SetDirty, from the idle tick: on the host's run loop where it offers one, else on the wrapper's
// own thread, the only one such a host leaves us.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/config.h"
#include "fw/formats/idle_thread.h"
#include "fw/formats/scratch_audio.h"
#include "fw/plugin.h"
#include "vst3_abi/audio_processor.h"
#include "vst3_abi/component.h"
#include "vst3_abi/component_handler.h"
#include "vst3_abi/edit_controller.h"
#include "vst3_abi/linux_run_loop.h"

namespace fw {

class Vst3IdleTimer;

class Vst3Plugin final : private ParamEditListener, private StateChangeListener {
 public:
  // `factoryContext` is the context the host gave the factory (may be nullptr); it is asked for a run loop when the
  // host context of Initialize offers none. Borrowed: the COM object keeps its reference.
  Vst3Plugin(std::unique_ptr<Plugin> plugin, vst3_abi::FUnknown* factoryContext);
  ~Vst3Plugin() override;
  Vst3Plugin(const Vst3Plugin&) = delete;
  Vst3Plugin& operator=(const Vst3Plugin&) = delete;

  // --- IPluginBase
  vst3_abi::TResult Initialize(vst3_abi::FUnknown* context);
  vst3_abi::TResult Terminate();

  // --- IComponent
  std::int32_t GetBusCount(vst3_abi::MediaType type, vst3_abi::BusDirection dir) const;
  vst3_abi::TResult GetBusInfo(vst3_abi::MediaType type, vst3_abi::BusDirection dir, std::int32_t index,
                               vst3_abi::BusInfo& bus) const;
  vst3_abi::TResult ActivateBus(vst3_abi::MediaType type, vst3_abi::BusDirection dir, std::int32_t index, bool state);
  vst3_abi::TResult SetActive(bool state);
  vst3_abi::TResult SetState(vst3_abi::IBStream* stream);
  vst3_abi::TResult GetState(vst3_abi::IBStream* stream);

  // --- IAudioProcessor
  vst3_abi::TResult SetBusArrangements(const vst3_abi::SpeakerArrangement* inputs, std::int32_t numIns,
                                       const vst3_abi::SpeakerArrangement* outputs, std::int32_t numOuts);
  vst3_abi::TResult GetBusArrangement(vst3_abi::BusDirection dir, std::int32_t index,
                                      vst3_abi::SpeakerArrangement& arr) const;
  vst3_abi::TResult CanProcessSampleSize(std::int32_t symbolicSampleSize) const;
  std::uint32_t GetLatencySamples() const;
  vst3_abi::TResult SetupProcessing(const vst3_abi::ProcessSetup& setup);
  // [audio-thread]
  vst3_abi::TResult Process(vst3_abi::ProcessData& data) noexcept;

  // --- IEditController
  vst3_abi::TResult SetComponentState(vst3_abi::IBStream* stream);
  std::int32_t GetParameterCount() const;
  vst3_abi::TResult GetParameterInfo(std::int32_t index, vst3_abi::ParameterInfo& info) const;
  vst3_abi::TResult GetParamStringByValue(vst3_abi::ParamId id, vst3_abi::ParamValue normalized,
                                          vst3_abi::TChar* string128) const;
  vst3_abi::TResult GetParamValueByString(vst3_abi::ParamId id, const vst3_abi::TChar* text,
                                          vst3_abi::ParamValue& normalized) const;
  vst3_abi::ParamValue NormalizedParamToPlain(vst3_abi::ParamId id, vst3_abi::ParamValue normalized) const;
  vst3_abi::ParamValue PlainParamToNormalized(vst3_abi::ParamId id, vst3_abi::ParamValue plain) const;
  // [thread-safe]
  vst3_abi::ParamValue GetParamNormalized(vst3_abi::ParamId id) const noexcept;
  // The host sets a value (automation, preset, its generic editor); an open editor follows. Never answered with
  // an edit of ours.
  vst3_abi::TResult SetParamNormalized(vst3_abi::ParamId id, vst3_abi::ParamValue value);
  // Keeps a reference to the host's handler (null drops it).
  vst3_abi::TResult SetComponentHandler(vst3_abi::IComponentHandler* handler);

  // --- the idle tick, from the host's run loop or the wrapper's own thread
  void TickIdle();

  // --- the editor view
  Plugin& GetPlugin() { return *plugin_; }
  // Hands the idle tick to the editor frame's run loop when the wrapper ticks on its own thread; true when it did.
  // Not with UiMutex() held (the idle thread is stopped and joined).
  bool MoveIdleToRunLoop(vst3_abi::IRunLoop* loop);
  // Gives the idle tick back to the wrapper's own thread. Not with UiMutex() held.
  void ReturnIdleToThread();
  // A function every idle tick runs after the plug-in's (the editor window without a run loop); null for none.
  // With UiMutex() held.
  void SetEditorTick(std::function<void()> tick) { editorTick_ = std::move(tick); }

 private:
  struct Bus {
    vst3_abi::SpeakerArrangement arrangement = 0;
    bool active = false;
  };

  vst3_abi::ParamId BypassId() const noexcept { return static_cast<vst3_abi::ParamId>(plugin_->NParams()); }
  const Param* FindParam(vst3_abi::ParamId id) const noexcept;
  Param* FindParam(vst3_abi::ParamId id) noexcept;
  bool IsBypass(vst3_abi::ParamId id) const noexcept { return id == BypassId(); }
  void ApplyParameterChanges(vst3_abi::IParameterChanges* changes) noexcept;
  // [thread-safe] Stores a value; kResultTrue when a parameter of the plug-in changed, kResultOk when nothing did.
  vst3_abi::TResult StoreParamNormalized(vst3_abi::ParamId id, vst3_abi::ParamValue value) noexcept;
  // ParamEditListener: the editor's edits, with UiMutex() held.
  void BeginEdit(int paramIdx) override;
  void SetValue(int paramIdx, double normalized) override;
  void EndEdit(int paramIdx) override;
  // StateChangeListener, with UiMutex() held: IComponentHandler2::SetDirty, when the host's handler offers it.
  void StateChanged() override;
  void PrepareBuffers(int maxFrames);
  // Registers the idle timer with `loop` (null: none) and keeps a reference to the loop; false when there is none or
  // it refuses. The loop is used as given, never asked for itself: the run loop Ardour 7 hands out through the
  // editor's frame answers QueryInterface for no interface of its own.
  bool StartRunLoopTimer(vst3_abi::IRunLoop* loop);
  void StartIdleThread();
  void StopIdle();
  // One idle tick, with UiMutex() held.
  void TickInContext();

  std::unique_ptr<Plugin> plugin_;
  vst3_abi::FUnknown* factoryContext_;
  std::vector<ChannelLayout> layouts_;
  Bus input_;
  Bus output_;
  int maxInputs_ = 0;
  int maxOutputs_ = 0;
  bool initialized_ = false;
  bool active_ = false;
  vst3_abi::ProcessSetup setup_{};
  ScratchAudio scratch_;
  std::atomic<double> bypass_{0.0};
  // Guarded by UiMutex().
  vst3_abi::IComponentHandler* handler_ = nullptr;
  // Set by the audio thread when a parameter change in Process moved a value; the idle tick updates the editor.
  std::atomic<bool> editorBehind_{false};

  // The idle tick: the host's run loop when it offers one, else the wrapper's own thread.
  vst3_abi::IRunLoop* runLoop_ = nullptr;
  Vst3IdleTimer* runLoopTimer_ = nullptr;
  IdleThread idleThread_;
  std::function<void()> editorTick_;
};

}  // namespace fw
