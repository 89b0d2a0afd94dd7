// C-ABI trampolines of the VST3 instance object: IAudioProcessor and IProcessContextRequirements.
#include "fw/abi_guard.h"
#include "vst3_component.h"

namespace fw {

using namespace vst3_abi;

// Each trampoline forwards to logic_ inside AbiGuard, so a thrown exception becomes kInternalError
// instead of unwinding into the host.
TResult Vst3Component::SetBusArrangements(SpeakerArrangement* inputs, std::int32_t numIns, SpeakerArrangement* outputs,
                                          std::int32_t numOuts) {
  return AbiGuard(kInternalError, [&] { return logic_.SetBusArrangements(inputs, numIns, outputs, numOuts); });
}

TResult Vst3Component::GetBusArrangement(BusDirection dir, std::int32_t index, SpeakerArrangement& arr) {
  return AbiGuard(kInternalError, [&] { return logic_.GetBusArrangement(dir, index, arr); });
}

TResult Vst3Component::CanProcessSampleSize(std::int32_t symbolicSampleSize) {
  return AbiGuard(kInternalError, [&] { return logic_.CanProcessSampleSize(symbolicSampleSize); });
}

std::uint32_t Vst3Component::GetLatencySamples() {
  // A throwing latency query reports 0 samples.
  return AbiGuard(0u, [&] { return logic_.GetLatencySamples(); });
}
TResult Vst3Component::SetupProcessing(ProcessSetup& setup) {
  return AbiGuard(kInternalError, [&] { return logic_.SetupProcessing(setup); });
}
TResult Vst3Component::SetProcessing(TBool) {
  // Switching processing on or off is accepted without any action, and no plug-in code runs here,
  // so no guard is needed.
  return kResultOk;
}
TResult Vst3Component::Process(ProcessData& data) {
  return AbiGuard(kInternalError, [&] { return logic_.Process(data); });
}
std::uint32_t Vst3Component::GetTailSamples() {
  // A fixed answer with no plug-in code run, and so no guard.
  return kNoTail;
}
// The plug-in reads nothing of the host's transport.
std::uint32_t Vst3Component::GetProcessContextRequirements() {
  return 0;
}

}  // namespace fw
