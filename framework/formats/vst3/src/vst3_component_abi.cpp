// C-ABI trampolines of the VST3 instance object: FUnknown, IPluginBase and IComponent. They only convert and
// forward; the logic is in Vst3Plugin.
#include <cstring>

#include "fw/abi_guard.h"
#include "vst3_component.h"

namespace fw {

using namespace vst3_abi;

// The component takes its own reference to the context and releases it in the destructor,
// independent of the caller's reference.
Vst3Component::Vst3Component(std::unique_ptr<Plugin> plugin, FUnknown* factoryContext)
    : factoryContext_(factoryContext), logic_(std::move(plugin), factoryContext) {
  if (factoryContext_ != nullptr) factoryContext_->AddRef();
}

Vst3Component::~Vst3Component() {
  if (factoryContext_ != nullptr) factoryContext_->Release();
}

// On success the caller owns one added reference; on failure *obj is set to nullptr.
TResult Vst3Component::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  void* found = nullptr;
  // The identity interfaces all resolve through the IComponent base, so every query for FUnknown
  // yields the same pointer.
  if (UidEquals(iid, FUnknown::kIid) || UidEquals(iid, IPluginBase::kIid) || UidEquals(iid, IComponent::kIid)) {
    found = static_cast<IComponent*>(this);
  } else if (UidEquals(iid, IAudioProcessor::kIid)) {
    found = static_cast<IAudioProcessor*>(this);
  } else if (UidEquals(iid, IProcessContextRequirements::kIid)) {
    found = static_cast<IProcessContextRequirements*>(this);
  } else if (UidEquals(iid, IEditController::kIid)) {
    found = static_cast<IEditController*>(this);
  }
  *obj = found;
  if (found == nullptr) return kNoInterface;
  AddRef();
  return kResultOk;
}

std::uint32_t Vst3Component::AddRef() {
  // Relaxed ordering is enough: the caller already holds a reference, so the object cannot vanish
  // meanwhile.
  return refs_.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint32_t Vst3Component::Release() {
  // acq_rel makes every other thread's writes visible before the deleting thread runs the
  // destructor.
  const std::uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

TResult Vst3Component::Initialize(FUnknown* context) {
  // AbiGuard turns an escaping exception into kInternalError instead of letting it cross the C
  // ABI.
  return AbiGuard(kInternalError, [&] { return logic_.Initialize(context); });
}
TResult Vst3Component::Terminate() {
  return AbiGuard(kInternalError, [&] { return logic_.Terminate(); });
}

TResult Vst3Component::GetControllerClassId(char* classId) {
  // The component is its own controller: no separate class.
  if (classId != nullptr) std::memset(classId, 0, 16);
  return kNotImplemented;
}

TResult Vst3Component::SetIoMode(IoMode) {
  return kNotImplemented;
}

std::int32_t Vst3Component::GetBusCount(MediaType type, BusDirection dir) {
  // An escaping exception reports zero buses.
  return AbiGuard(0, [&] { return logic_.GetBusCount(type, dir); });
}

TResult Vst3Component::GetBusInfo(MediaType type, BusDirection dir, std::int32_t index, BusInfo& bus) {
  return AbiGuard(kInternalError, [&] { return logic_.GetBusInfo(type, dir, index, bus); });
}

TResult Vst3Component::GetRoutingInfo(RoutingInfo&, RoutingInfo&) {
  return kNotImplemented;
}

TResult Vst3Component::ActivateBus(MediaType type, BusDirection dir, std::int32_t index, TBool state) {
  // Any non-zero TBool counts as true.
  return AbiGuard(kInternalError, [&] { return logic_.ActivateBus(type, dir, index, state != 0); });
}

TResult Vst3Component::SetActive(TBool state) {
  return AbiGuard(kInternalError, [&] { return logic_.SetActive(state != 0); });
}
TResult Vst3Component::SetState(IBStream* state) {
  return AbiGuard(kInternalError, [&] { return logic_.SetState(state); });
}
TResult Vst3Component::GetState(IBStream* state) {
  return AbiGuard(kInternalError, [&] { return logic_.GetState(state); });
}

}  // namespace fw
