// C-ABI trampolines of the VST3 instance object: IEditController.
#include <cstring>

#include "fw/abi_guard.h"
#include "vst3_component.h"
#include "vst3_plug_view.h"

namespace fw {

using namespace vst3_abi;

// The component state the host sends to the controller side goes to the same logic as SetState,
// guarded in the same way.
TResult Vst3Component::SetComponentState(IBStream* state) {
  return AbiGuard(kInternalError, [&] { return logic_.SetComponentState(state); });
}
// The controller has no state of its own: it writes nothing and takes any stream, an empty one included.
TResult Vst3Component::SetControllerState(IBStream*) {
  return kResultOk;
}
TResult Vst3Component::GetControllerState(IBStream*) {
  return kResultOk;
}
// An escaping exception reports zero parameters.
std::int32_t Vst3Component::GetParameterCount() {
  return AbiGuard(0, [&] { return logic_.GetParameterCount(); });
}

TResult Vst3Component::GetParameterInfo(std::int32_t index, ParameterInfo& info) {
  return AbiGuard(kInternalError, [&] { return logic_.GetParameterInfo(index, info); });
}

// The logic writes the text into the host's 128-unit buffer.
TResult Vst3Component::GetParamStringByValue(ParamId id, ParamValue normalized, TChar* string128) {
  return AbiGuard(kInternalError, [&] { return logic_.GetParamStringByValue(id, normalized, string128); });
}

TResult Vst3Component::GetParamValueByString(ParamId id, TChar* string, ParamValue& normalized) {
  return AbiGuard(kInternalError, [&] { return logic_.GetParamValueByString(id, string, normalized); });
}

// In the three ParamValue calls, an escaping exception returns 0.0.
ParamValue Vst3Component::NormalizedParamToPlain(ParamId id, ParamValue normalized) {
  return AbiGuard(0.0, [&] { return logic_.NormalizedParamToPlain(id, normalized); });
}

ParamValue Vst3Component::PlainParamToNormalized(ParamId id, ParamValue plain) {
  return AbiGuard(0.0, [&] { return logic_.PlainParamToNormalized(id, plain); });
}

ParamValue Vst3Component::GetParamNormalized(ParamId id) {
  return AbiGuard(0.0, [&] { return logic_.GetParamNormalized(id); });
}
TResult Vst3Component::SetParamNormalized(ParamId id, ParamValue value) {
  return AbiGuard(kInternalError, [&] { return logic_.SetParamNormalized(id, value); });
}
TResult Vst3Component::SetComponentHandler(IComponentHandler* handler) {
  return AbiGuard(kInternalError, [&] { return logic_.SetComponentHandler(handler); });
}
// The editor's view, for the name "editor" and a plug-in that has an editor.
IPlugView* Vst3Component::CreateView(FIdString name) {
  // A null or different name returns before any work on the logic.
  if (name == nullptr || std::strcmp(name, "editor") != 0) return nullptr;
  // The view gets this object as its IComponent pointer together with the logic, and an escaping
  // exception gives nullptr.
  return AbiGuard(nullptr, [&] { return Vst3PlugView::Create(static_cast<IComponent*>(this), logic_); });
}

}  // namespace fw
