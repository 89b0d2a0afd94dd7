// The vtable slot of every method of our VST3 interface declarations, read back from the compiler's own
// pointers-to-member-functions (Itanium C++ ABI: a virtual one stores 1 + the slot's byte offset), against the slot
// numbers of the ABI. A method declared out of order or an added virtual destructor shows up here.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "vst3_abi/audio_processor.h"
#include "vst3_abi/bstream.h"
#include "vst3_abi/component.h"
#include "vst3_abi/component_handler.h"
#include "vst3_abi/edit_controller.h"
#include "vst3_abi/event_list.h"
#include "vst3_abi/host_application.h"
#include "vst3_abi/linux_run_loop.h"
#include "vst3_abi/message.h"
#include "vst3_abi/parameter_changes.h"
#include "vst3_abi/plug_view.h"
#include "vst3_abi/plugin_factory.h"

namespace {

using namespace vst3_abi;

// Reads the slot straight from the bytes of a pointer-to-member: with 8-byte pointers, slot 3 is
// stored as 1 + 24 = 25, and (25 - 1) / 8 gives 3 back. It returns -1 for a non-virtual method.
template <typename Method>
std::ptrdiff_t Slot(Method method) {
  // Mirrors the two words of an Itanium pointer-to-member: the function part, and the
  // this-adjustment, which is never read here.
  struct ItaniumPmf {
    std::ptrdiff_t ptr;
    std::ptrdiff_t adj;
  } pmf{};
  // Stops the build on an ABI whose pointers-to-member have another size, where the copy below
  // would misread them.
  static_assert(sizeof(Method) == sizeof(ItaniumPmf));
  // A byte copy, because a pointer-to-member cannot be cast to this struct directly.
  std::memcpy(&pmf, &method, sizeof pmf);
  // A non-virtual method stores its function's address, which this ABI keeps at least 2-byte
  // aligned, so only the virtual encoding sets the low bit.
  if ((pmf.ptr & 1) == 0) return -1;  // not virtual
  // Each vtable entry is one function pointer wide, so the byte offset divided by the pointer size
  // is the slot number.
  return (pmf.ptr - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// FUnknown takes slots 0 to 2, and each factory interface continues the numbering where the
// previous one ends, up to 9.
TEST(Vst3VtableSlots, UnknownAndFactories) {
  EXPECT_EQ(Slot(&FUnknown::QueryInterface), 0);
  EXPECT_EQ(Slot(&FUnknown::AddRef), 1);
  EXPECT_EQ(Slot(&FUnknown::Release), 2);
  EXPECT_EQ(Slot(&IPluginFactory::GetFactoryInfo), 3);
  EXPECT_EQ(Slot(&IPluginFactory::CountClasses), 4);
  EXPECT_EQ(Slot(&IPluginFactory::GetClassInfo), 5);
  EXPECT_EQ(Slot(&IPluginFactory::CreateInstance), 6);
  EXPECT_EQ(Slot(&IPluginFactory2::GetClassInfo2), 7);
  EXPECT_EQ(Slot(&IPluginFactory3::GetClassInfoUnicode), 8);
  EXPECT_EQ(Slot(&IPluginFactory3::SetHostContext), 9);
}

// Initialize sits at 3, right after the three FUnknown slots, and IComponent's methods follow
// Terminate from 5. IAudioProcessor and IProcessContextRequirements start again at 3.
TEST(Vst3VtableSlots, ComponentAndProcessor) {
  EXPECT_EQ(Slot(&IPluginBase::Initialize), 3);
  EXPECT_EQ(Slot(&IPluginBase::Terminate), 4);
  EXPECT_EQ(Slot(&IComponent::GetControllerClassId), 5);
  EXPECT_EQ(Slot(&IComponent::SetIoMode), 6);
  EXPECT_EQ(Slot(&IComponent::GetBusCount), 7);
  EXPECT_EQ(Slot(&IComponent::GetBusInfo), 8);
  EXPECT_EQ(Slot(&IComponent::GetRoutingInfo), 9);
  EXPECT_EQ(Slot(&IComponent::ActivateBus), 10);
  EXPECT_EQ(Slot(&IComponent::SetActive), 11);
  EXPECT_EQ(Slot(&IComponent::SetState), 12);
  EXPECT_EQ(Slot(&IComponent::GetState), 13);
  EXPECT_EQ(Slot(&IAudioProcessor::SetBusArrangements), 3);
  EXPECT_EQ(Slot(&IAudioProcessor::GetBusArrangement), 4);
  EXPECT_EQ(Slot(&IAudioProcessor::CanProcessSampleSize), 5);
  EXPECT_EQ(Slot(&IAudioProcessor::GetLatencySamples), 6);
  EXPECT_EQ(Slot(&IAudioProcessor::SetupProcessing), 7);
  EXPECT_EQ(Slot(&IAudioProcessor::SetProcessing), 8);
  EXPECT_EQ(Slot(&IAudioProcessor::Process), 9);
  EXPECT_EQ(Slot(&IAudioProcessor::GetTailSamples), 10);
  EXPECT_EQ(Slot(&IProcessContextRequirements::GetProcessContextRequirements), 3);
}

// IEditController's first own method is at 5, after Initialize and Terminate. For IEditController2
// and IComponentHandler2 only some methods are checked, and each expected number also fixes how
// many slots come before it.
TEST(Vst3VtableSlots, EditControllerAndHandlers) {
  EXPECT_EQ(Slot(&IEditController::SetComponentState), 5);
  EXPECT_EQ(Slot(&IEditController::SetControllerState), 6);
  EXPECT_EQ(Slot(&IEditController::GetControllerState), 7);
  EXPECT_EQ(Slot(&IEditController::GetParameterCount), 8);
  EXPECT_EQ(Slot(&IEditController::GetParameterInfo), 9);
  EXPECT_EQ(Slot(&IEditController::GetParamStringByValue), 10);
  EXPECT_EQ(Slot(&IEditController::GetParamValueByString), 11);
  EXPECT_EQ(Slot(&IEditController::NormalizedParamToPlain), 12);
  EXPECT_EQ(Slot(&IEditController::PlainParamToNormalized), 13);
  EXPECT_EQ(Slot(&IEditController::GetParamNormalized), 14);
  EXPECT_EQ(Slot(&IEditController::SetParamNormalized), 15);
  EXPECT_EQ(Slot(&IEditController::SetComponentHandler), 16);
  EXPECT_EQ(Slot(&IEditController::CreateView), 17);
  EXPECT_EQ(Slot(&IEditController2::OpenAboutBox), 5);
  EXPECT_EQ(Slot(&IComponentHandler::BeginEdit), 3);
  EXPECT_EQ(Slot(&IComponentHandler::PerformEdit), 4);
  EXPECT_EQ(Slot(&IComponentHandler::EndEdit), 5);
  EXPECT_EQ(Slot(&IComponentHandler::RestartComponent), 6);
  EXPECT_EQ(Slot(&IComponentHandler2::SetDirty), 3);
  EXPECT_EQ(Slot(&IComponentHandler2::FinishGroupEdit), 6);
  EXPECT_EQ(Slot(&IHostApplication::GetName), 3);
  EXPECT_EQ(Slot(&IHostApplication::CreateInstance), 4);
}

// A number such as 10 for GetBinary holds only if every method declared before it in its interface
// keeps its place and count.
TEST(Vst3VtableSlots, StreamsChangesAndMessages) {
  EXPECT_EQ(Slot(&IBStream::Read), 3);
  EXPECT_EQ(Slot(&IBStream::Write), 4);
  EXPECT_EQ(Slot(&IBStream::Seek), 5);
  EXPECT_EQ(Slot(&IBStream::Tell), 6);
  EXPECT_EQ(Slot(&ISizeableStream::SetStreamSize), 4);
  EXPECT_EQ(Slot(&IParameterChanges::GetParameterCount), 3);
  EXPECT_EQ(Slot(&IParameterChanges::GetParameterData), 4);
  EXPECT_EQ(Slot(&IParameterChanges::AddParameterData), 5);
  EXPECT_EQ(Slot(&IParamValueQueue::GetParameterId), 3);
  EXPECT_EQ(Slot(&IParamValueQueue::GetPointCount), 4);
  EXPECT_EQ(Slot(&IParamValueQueue::GetPoint), 5);
  EXPECT_EQ(Slot(&IParamValueQueue::AddPoint), 6);
  EXPECT_EQ(Slot(&IEventList::AddEvent), 5);
  EXPECT_EQ(Slot(&IConnectionPoint::Notify), 5);
  EXPECT_EQ(Slot(&IMessage::GetAttributes), 5);
  EXPECT_EQ(Slot(&IAttributeList::GetBinary), 10);
}

// IPlugView has twelve methods in a row, from 3 to 14. The frame, scale, run-loop and handler
// interfaces each begin at 3.
TEST(Vst3VtableSlots, ViewFrameAndRunLoop) {
  EXPECT_EQ(Slot(&IPlugView::IsPlatformTypeSupported), 3);
  EXPECT_EQ(Slot(&IPlugView::Attached), 4);
  EXPECT_EQ(Slot(&IPlugView::Removed), 5);
  EXPECT_EQ(Slot(&IPlugView::OnWheel), 6);
  EXPECT_EQ(Slot(&IPlugView::OnKeyDown), 7);
  EXPECT_EQ(Slot(&IPlugView::OnKeyUp), 8);
  EXPECT_EQ(Slot(&IPlugView::GetSize), 9);
  EXPECT_EQ(Slot(&IPlugView::OnSize), 10);
  EXPECT_EQ(Slot(&IPlugView::OnFocus), 11);
  EXPECT_EQ(Slot(&IPlugView::SetFrame), 12);
  EXPECT_EQ(Slot(&IPlugView::CanResize), 13);
  EXPECT_EQ(Slot(&IPlugView::CheckSizeConstraint), 14);
  EXPECT_EQ(Slot(&IPlugFrame::ResizeView), 3);
  EXPECT_EQ(Slot(&IPlugViewContentScaleSupport::SetContentScaleFactor), 3);
  EXPECT_EQ(Slot(&IRunLoop::RegisterEventHandler), 3);
  EXPECT_EQ(Slot(&IRunLoop::UnregisterEventHandler), 4);
  EXPECT_EQ(Slot(&IRunLoop::RegisterTimer), 5);
  EXPECT_EQ(Slot(&IRunLoop::UnregisterTimer), 6);
  EXPECT_EQ(Slot(&IEventHandler::OnFdIsSet), 3);
  EXPECT_EQ(Slot(&ITimerHandler::OnTimer), 3);
}

}  // namespace
