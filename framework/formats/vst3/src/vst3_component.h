/*
 * Declares the one object a VST3 host holds per instance. Through multiple inheritance it is the
 * component, the audio processor, the context-requirements source and the edit controller at once.
 * Each interface pointer handed out is a different base of the same object, and all of them share
 * one reference count. The object keeps a reference to the factory's context from construction to
 * destruction and passes that context to the embedded logic.
 */
#pragma once
// The COM object a VST3 host holds for one instance: component, audio processor and edit controller in one. Its
// methods are thin trampolines into Vst3Plugin, which has the logic.
//
// Threads: as Vst3Plugin. Reference counting is [thread-safe]; the object deletes itself at the last Release.

#include <atomic>
#include <cstdint>
#include <memory>

#include "vst3_abi/audio_processor.h"
#include "vst3_abi/component.h"
#include "vst3_abi/edit_controller.h"
#include "vst3_plugin.h"

namespace fw {

// Four bases, each with its own vtable pointer; QueryInterface returns the base whose interface id
// was asked for.
class Vst3Component final : public vst3_abi::IComponent,
                            public vst3_abi::IAudioProcessor,
                            public vst3_abi::IProcessContextRequirements,
                            public vst3_abi::IEditController {
 public:
  // Starts with one reference, owned by the caller. `factoryContext` may be nullptr; a reference is kept.
  Vst3Component(std::unique_ptr<Plugin> plugin, vst3_abi::FUnknown* factoryContext);

  // ---- C-ABI trampolines: FUnknown (vst3_component_abi.cpp)
  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  // Returns the count after the increment.
  std::uint32_t AddRef() override;
  // Returns the count after the decrement; at zero the object is deleted, so the caller must not
  // touch it again.
  std::uint32_t Release() override;

  // ---- IPluginBase, IComponent (vst3_component_abi.cpp)
  vst3_abi::TResult Initialize(vst3_abi::FUnknown* context) override;
  vst3_abi::TResult Terminate() override;
  // Zeroes the 16-byte id and answers kNotImplemented, since there is no separate controller
  // class.
  vst3_abi::TResult GetControllerClassId(char* classId) override;
  vst3_abi::TResult SetIoMode(vst3_abi::IoMode mode) override;
  std::int32_t GetBusCount(vst3_abi::MediaType type, vst3_abi::BusDirection dir) override;
  vst3_abi::TResult GetBusInfo(vst3_abi::MediaType type, vst3_abi::BusDirection dir, std::int32_t index,
                               vst3_abi::BusInfo& bus) override;
  vst3_abi::TResult GetRoutingInfo(vst3_abi::RoutingInfo& inInfo, vst3_abi::RoutingInfo& outInfo) override;
  vst3_abi::TResult ActivateBus(vst3_abi::MediaType type, vst3_abi::BusDirection dir, std::int32_t index,
                                vst3_abi::TBool state) override;
  vst3_abi::TResult SetActive(vst3_abi::TBool state) override;
  vst3_abi::TResult SetState(vst3_abi::IBStream* state) override;
  vst3_abi::TResult GetState(vst3_abi::IBStream* state) override;

  // ---- IAudioProcessor, IProcessContextRequirements (vst3_processor_abi.cpp)
  vst3_abi::TResult SetBusArrangements(vst3_abi::SpeakerArrangement* inputs, std::int32_t numIns,
                                       vst3_abi::SpeakerArrangement* outputs, std::int32_t numOuts) override;
  vst3_abi::TResult GetBusArrangement(vst3_abi::BusDirection dir, std::int32_t index,
                                      vst3_abi::SpeakerArrangement& arr) override;
  vst3_abi::TResult CanProcessSampleSize(std::int32_t symbolicSampleSize) override;
  std::uint32_t GetLatencySamples() override;
  vst3_abi::TResult SetupProcessing(vst3_abi::ProcessSetup& setup) override;
  vst3_abi::TResult SetProcessing(vst3_abi::TBool state) override;
  vst3_abi::TResult Process(vst3_abi::ProcessData& data) override;
  std::uint32_t GetTailSamples() override;
  std::uint32_t GetProcessContextRequirements() override;

  // ---- IEditController (vst3_controller_abi.cpp)
  vst3_abi::TResult SetComponentState(vst3_abi::IBStream* state) override;
  // Both controller-state calls succeed without reading or writing anything.
  vst3_abi::TResult SetControllerState(vst3_abi::IBStream* state) override;
  vst3_abi::TResult GetControllerState(vst3_abi::IBStream* state) override;
  std::int32_t GetParameterCount() override;
  vst3_abi::TResult GetParameterInfo(std::int32_t index, vst3_abi::ParameterInfo& info) override;
  vst3_abi::TResult GetParamStringByValue(vst3_abi::ParamId id, vst3_abi::ParamValue normalized,
                                          vst3_abi::TChar* string128) override;
  vst3_abi::TResult GetParamValueByString(vst3_abi::ParamId id, vst3_abi::TChar* string,
                                          vst3_abi::ParamValue& normalized) override;
  vst3_abi::ParamValue NormalizedParamToPlain(vst3_abi::ParamId id, vst3_abi::ParamValue normalized) override;
  vst3_abi::ParamValue PlainParamToNormalized(vst3_abi::ParamId id, vst3_abi::ParamValue plain) override;
  vst3_abi::ParamValue GetParamNormalized(vst3_abi::ParamId id) override;
  vst3_abi::TResult SetParamNormalized(vst3_abi::ParamId id, vst3_abi::ParamValue value) override;
  vst3_abi::TResult SetComponentHandler(vst3_abi::IComponentHandler* handler) override;
  // Returns a view only for the name "editor"; any other name, or nullptr, gives nullptr.
  vst3_abi::IPlugView* CreateView(vst3_abi::FIdString name) override;

 private:
  // Private, so only Release can delete the object; a stack instance or an outside delete does not
  // compile.
  ~Vst3Component();

  // Starts at 1 for the creator's reference, which CreateInstance drops after querying the
  // requested interface.
  std::atomic<std::uint32_t> refs_{1};
  // May be nullptr; when set, it is held with one reference for the object's lifetime.
  vst3_abi::FUnknown* factoryContext_;
  // Built after factoryContext_ in declaration order, from the same context pointer.
  Vst3Plugin logic_;
};

}  // namespace fw
