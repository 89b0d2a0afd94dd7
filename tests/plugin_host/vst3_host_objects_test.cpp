/*
 * Exercises the host-side VST3 objects on their own, without any plug-in. HostStream wraps a
 * MemoryStream and HostParameterChanges gathers per-parameter point queues. HostContext creates
 * messages with attribute lists and, when asked, offers a run loop. The run loop is driven by
 * MainLoop::RunFor and holds a reference to each registered timer handler until it is
 * unregistered.
 */
#include "vst3_host_objects.h"

#include <gtest/gtest.h>

#include <chrono>

#include "text.h"

namespace kvhost {
namespace {

using namespace vst3_abi;

TEST(HostStream, ReadingPastTheEndIsNotAnErrorAndSeekModesWork) {
  MemoryStream bytes(std::vector<std::uint8_t>{1, 2, 3, 4, 5}, MemoryStream::kUnlimited);
  HostStream stream(bytes);
  std::uint8_t buffer[8] = {};
  std::int32_t read = -1;
  // Two bytes before the end of five is position 3, so a read of 8 returns the 2 that are left.
  ASSERT_EQ(stream.Seek(-2, kSeekEnd, nullptr), kResultOk);
  EXPECT_EQ(stream.Read(buffer, 8, &read), kResultOk);
  EXPECT_EQ(read, 2);
  // At the end, a read succeeds and reports 0 bytes.
  EXPECT_EQ(stream.Read(buffer, 8, &read), kResultOk);
  EXPECT_EQ(read, 0);
  std::int64_t position = 0;
  // From position 5, four back gives position 1.
  EXPECT_EQ(stream.Seek(-4, kSeekCur, &position), kResultOk);
  EXPECT_EQ(position, 1);
  // Position 6 lies beyond the 5 bytes and is refused; Tell shows the position stays at 1.
  EXPECT_EQ(stream.Seek(6, kSeekSet, nullptr), kInvalidArgument);
  EXPECT_EQ(stream.Tell(&position), kResultOk);
  EXPECT_EQ(position, 1);
  // A negative byte count is refused.
  EXPECT_EQ(stream.Read(buffer, -1, &read), kInvalidArgument);
  void* unknown = nullptr;
  EXPECT_EQ(stream.QueryInterface(IBStream::kIid.data(), &unknown), kResultOk);
  // An unknown interface id gives kNoInterface and clears the out pointer.
  EXPECT_EQ(stream.QueryInterface(IComponentHandler::kIid.data(), &unknown), kNoInterface);
  EXPECT_EQ(unknown, nullptr);
}

TEST(HostParameterChanges, OneQueuePerParameterWithSortedPointsAndAFixedCapacity) {
  HostParameterChanges changes;
  // Reserve(2) fixes the number of parameter queues at two.
  changes.Reserve(2);
  EXPECT_TRUE(changes.Add(7, 100, 0.5));
  // The point at offset 10 is sorted ahead of the earlier-added point at offset 100 in parameter
  // 7's queue.
  EXPECT_TRUE(changes.Add(7, 10, 0.25));
  EXPECT_TRUE(changes.Add(9, 0, 1.0));
  // Parameter 7's second point reused its queue, so only parameter 11 needs a new one.
  EXPECT_FALSE(changes.Add(11, 0, 1.0)) << "no third queue";
  ASSERT_EQ(changes.GetParameterCount(), 2);
  IParamValueQueue* queue = changes.GetParameterData(0);
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->GetParameterId(), 7u);
  ASSERT_EQ(queue->GetPointCount(), 2);
  std::int32_t offset = 0;
  ParamValue value = 0;
  EXPECT_EQ(queue->GetPoint(0, offset, value), kResultTrue);
  EXPECT_EQ(offset, 10);
  EXPECT_EQ(value, 0.25);
  // Parameter 7 has points 0 and 1, so index 2 is out of range, as is queue index 2 below.
  EXPECT_EQ(queue->GetPoint(2, offset, value), kResultFalse);
  EXPECT_EQ(changes.GetParameterData(2), nullptr);
  changes.Clear();
  EXPECT_EQ(changes.GetParameterCount(), 0);
}

TEST(HostMessage, AttributesKeepTheirTypeAndStringsAreCutToTheBufferInBytes) {
  MainLoop loop;
  CallbackCounters counters;
  HostContext context(loop, "Host", true, false, counters);
  void* object = nullptr;
  // The IMessage id is passed both as the class id and as the wanted interface id.
  ASSERT_EQ(context.CreateInstance(IMessage::kIid.data(), IMessage::kIid.data(), &object), kResultOk);
  auto* message = static_cast<IMessage*>(object);
  message->SetMessageId("hello");
  EXPECT_STREQ(message->GetMessageId(), "hello");
  IAttributeList* attributes = message->GetAttributes();
  EXPECT_EQ(attributes->SetInt("n", 42), kResultOk);
  double wrongType = 0;
  // An attribute set as int is not readable as a float.
  EXPECT_EQ(attributes->GetFloat("n", wrongType), kResultFalse);
  char16_t text[16];
  Utf8ToUtf16("abcdef", text, 16);
  EXPECT_EQ(attributes->SetString("s", text), kResultOk);
  char16_t out[4] = {};
  // sizeof out is 8 bytes, which is four char16_t: "abc" plus the terminating NUL.
  EXPECT_EQ(attributes->GetString("s", out, sizeof out), kResultOk);
  EXPECT_EQ(Utf16ToUtf8(out, 4), "abc");
  // Release balances the reference that CreateInstance returned.
  message->Release();
}

// Reference counting that only counts and never deletes, so the test can read refs to see whether
// the run loop holds the handler. It starts at 1 for the stack object itself.
class CountingTimer final : public ITimerHandler {
 public:
  TResult QueryInterface(const char*, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  std::uint32_t AddRef() override { return ++refs; }
  std::uint32_t Release() override { return --refs; }
  void OnTimer() override { ++calls; }
  std::uint32_t refs = 1;
  int calls = 0;
};

TEST(HostContext, RunLoopKeepsHandlersReferencedWhileRegisteredAndIsOfferedOnlyWhenAsked) {
  MainLoop loop;
  CallbackCounters counters;
  HostContext context(loop, "Host", true, false, counters);
  void* runLoopObject = nullptr;
  ASSERT_EQ(context.QueryInterface(IRunLoop::kIid.data(), &runLoopObject), kResultOk);
  auto* runLoop = static_cast<IRunLoop*>(runLoopObject);
  CountingTimer timer;
  // A zero interval is refused before any reference is taken.
  EXPECT_EQ(runLoop->RegisterTimer(&timer, 0), kInvalidArgument);
  ASSERT_EQ(runLoop->RegisterTimer(&timer, 10), kResultOk);
  // Registering adds one reference, and unregistering drops it again.
  EXPECT_EQ(timer.refs, 2u);
  for (int i = 0; i < 500 && timer.calls < 3; ++i) loop.RunFor(std::chrono::milliseconds(10));
  EXPECT_GE(timer.calls, 3);
  EXPECT_EQ(runLoop->UnregisterTimer(&timer), kResultOk);
  EXPECT_EQ(timer.refs, 1u);
  // A second unregister of the same handler is refused.
  EXPECT_EQ(runLoop->UnregisterTimer(&timer), kInvalidArgument);
  // Releases the reference that QueryInterface returned.
  runLoop->Release();

  HostContext without(loop, "Host", false, false, counters);
  // Set to non-null so the check below shows that a refused query clears it.
  void* none = &timer;
  EXPECT_EQ(without.QueryInterface(IRunLoop::kIid.data(), &none), kNoInterface);
  EXPECT_EQ(none, nullptr);
  void* app = nullptr;
  // Without a run loop, IHostApplication is still offered and reports the host name given to the
  // context.
  ASSERT_EQ(without.QueryInterface(IHostApplication::kIid.data(), &app), kResultOk);
  char16_t name[128];
  EXPECT_EQ(static_cast<IHostApplication*>(app)->GetName(name), kResultOk);
  EXPECT_EQ(Utf16ToUtf8(name, 128), "Host");

  // As Ardour 7: no run loop from the context; the frame hands one out that answers no QueryInterface for itself.
  HostContext frameOnly(loop, "Host", true, true, counters);
  // The fourth argument set to true hides the run loop from the context even though the third asks
  // for one.
  EXPECT_EQ(frameOnly.QueryInterface(IRunLoop::kIid.data(), &none), kNoInterface);
  HostPlugFrame frame(frameOnly);
  void* fromFrame = nullptr;
  ASSERT_EQ(frame.QueryInterface(IRunLoop::kIid.data(), &fromFrame), kResultOk);
  auto* frameLoop = static_cast<IRunLoop*>(fromFrame);
  // The run loop from the frame does not hand itself out again through QueryInterface, yet it
  // still registers and unregisters timers.
  EXPECT_EQ(frameLoop->QueryInterface(IRunLoop::kIid.data(), &none), kNoInterface);
  ASSERT_EQ(frameLoop->RegisterTimer(&timer, 10), kResultOk);
  EXPECT_EQ(frameLoop->UnregisterTimer(&timer), kResultOk);
  frameLoop->Release();
}

}  // namespace
}  // namespace kvhost
