// One VST3 plug-in instance: the component, its audio processor and its edit controller (the same object for a
// single-component plug-in, or a separate controller connected through IConnectionPoint).
//
// [main-thread] as Instance says.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "callback_counters.h"
#include "instance.h"
#include "vst3_abi/audio_processor.h"
#include "vst3_abi/component.h"
#include "vst3_abi/edit_controller.h"
#include "vst3_abi/message.h"
#include "vst3_abi/plug_view.h"
#include "vst3_abi/plugin_factory.h"
#include "vst3_host_objects.h"

namespace kvhost {

// Copying is deleted, so exactly one object holds these interface pointers and the host references
// passed in.
class Vst3Instance final : public Instance {
 public:
  // Creates and initialises class `classInfo.id` (32 hex digits); check Ok() afterwards.
  Vst3Instance(vst3_abi::IPluginFactory* factory, const char* cid, ClassInfo classInfo, HostContext& context,
               const HostOptions& options, CallbackCounters& counters);
  ~Vst3Instance() override;
  Vst3Instance(const Vst3Instance&) = delete;
  Vst3Instance& operator=(const Vst3Instance&) = delete;

  // Success is judged by component_ alone; the module's CreateInstance reads Error() whenever this
  // is false and drops the instance.
  bool Ok() const { return component_ != nullptr; }
  const std::string& Error() const { return error_; }

  const ClassInfo& Class() const override { return class_; }
  double CreateMilliseconds() const override { return createMs_; }
  double ActivateMilliseconds() const override { return activateMs_; }
  bool IsSingleComponent() const override { return singleComponent_; }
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
  std::uint64_t LastOutputSilenceFlags() const override { return lastOutputSilence_; }
  // Answers true for every VST3 class without asking the plug-in.
  bool HasState() const override { return true; }
  bool SaveState(StateBlob* state, std::string* error) override;
  bool SaveStateInto(MemoryStream& sink, std::string* error) override;
  bool LoadState(const StateBlob& state, std::string* error) override;
  std::uint64_t LastLoadReadCalls() const override { return lastLoadReadCalls_; }
  bool OpenEditor(NativeWindow parent, EditorResizeFunc resize, int* width, int* height,
                  std::string* error) override;
  void CloseEditor() override;

 private:
  // Sample storage for one bus in both sample sizes, with per-channel pointer arrays beside it;
  // channels gives how many inner vectors and pointers each side holds.
  struct Bus {
    std::int32_t channels = 0;
    std::vector<std::vector<float>> data32;
    std::vector<std::vector<double>> data64;
    std::vector<float*> pointers32;
    std::vector<double*> pointers64;
  };
  // One entry of pending_: the parameter id and the value to pass for it, in VST3's ParamValue
  // type rather than the caller's ValueKind.
  struct PendingChange {
    vst3_abi::ParamId id;
    vst3_abi::ParamValue value;
  };

  // Takes the class id as raw bytes from the factory; the constructor's result is then read
  // through Ok() and Error().
  bool Create(vst3_abi::IPluginFactory* factory, const char* cid);
  void Release();
  // Appends one change to pending_ while holding pendingBusy_, since it may run on a plug-in's own
  // user-interface thread while the audio side drains the queue.
  void QueueChange(vst3_abi::ParamId id, vst3_abi::ParamValue value);
  // Templated on the sample type so both Process overloads share one body, one instantiation for
  // float and one for double.
  template <typename Sample>
  bool ProcessBlock(const Sample* const* inputs, Sample* const* outputs, std::uint32_t frames);
  bool RunProcess(std::int32_t numSamples, bool withAudio);
  std::size_t MaxParamQueues();

  ClassInfo class_;
  // context_ and counters_ are references to objects owned by the module that creates this
  // instance, so that module must outlive every instance it hands out.
  HostContext& context_;
  // Held by value, so later changes to the caller's options do not reach this instance.
  HostOptions options_;
  CallbackCounters& counters_;
  HostComponentHandler handler_;
  std::string error_;
  double createMs_ = 0;
  double activateMs_ = 0;

  vst3_abi::IComponent* component_ = nullptr;
  vst3_abi::IAudioProcessor* processor_ = nullptr;
  vst3_abi::IEditController* controller_ = nullptr;
  bool singleComponent_ = false;
  vst3_abi::IConnectionPoint* componentConnection_ = nullptr;
  vst3_abi::IConnectionPoint* controllerConnection_ = nullptr;

  bool active_ = false;
  SampleSize sampleSize_ = SampleSize::k32;
  std::uint32_t maxFrames_ = 0;
  // The default rate applies until Activate supplies one.
  double sampleRate_ = 48000;
  std::int64_t projectTime_ = 0;
  std::vector<Bus> inBuses_;
  std::vector<Bus> outBuses_;
  std::vector<vst3_abi::AudioBusBuffers> inBuffers_;
  std::vector<vst3_abi::AudioBusBuffers> outBuffers_;
  // Silence flags from the last process, one bit per output channel as VST3 defines them, returned
  // as they are by LastOutputSilenceFlags.
  std::uint64_t lastOutputSilence_ = 0;
  // Changes for the next process. A plug-in that runs its own user-interface thread reports edits from it, so the
  // queue is guarded; by a spin flag rather than a mutex, because tests count the locks taken while processing.
  std::atomic_flag pendingBusy_ = ATOMIC_FLAG_INIT;
  std::vector<PendingChange> pending_;
  HostParameterChanges inChanges_;
  HostParameterChanges outChanges_;
  HostEventList inEvents_;
  HostEventList outEvents_;
  vst3_abi::ProcessContext processContext_{};
  // Returned as it is by LastLoadReadCalls.
  std::uint64_t lastLoadReadCalls_ = 0;

  vst3_abi::IPlugView* view_ = nullptr;  // while the editor is open
  HostPlugFrame frame_;
};

}  // namespace kvhost
