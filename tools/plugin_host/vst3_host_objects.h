// The objects a VST3 host hands to a plug-in: the host context (IHostApplication, and IRunLoop when offered),
// messages and attribute lists, state streams, parameter-change lists, event lists and the component handler.
//
// Ownership: HostContext is owned by the module; streams, change lists, event lists and the handler by the
// instance or the calling frame, so their reference counts never delete them (a plug-in holding one longer than
// allowed is a plug-in fault). Messages and attribute lists made through CreateInstance are heap objects that
// delete themselves at count 0.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "byte_stream.h"
#include "callback_counters.h"
#include "main_loop.h"
#include "vst3_abi/bstream.h"
#include "vst3_abi/component_handler.h"
#include "vst3_abi/event_list.h"
#include "vst3_abi/host_application.h"
#include "vst3_abi/linux_run_loop.h"
#include "vst3_abi/message.h"
#include "vst3_abi/parameter_changes.h"
#include "vst3_abi/plug_view.h"

namespace kvhost {

// [main-thread]
class HostContext final : public vst3_abi::IHostApplication, public vst3_abi::IRunLoop {
 public:
  HostContext(MainLoop& loop, std::string name, bool offerRunLoop, bool runLoopThroughFrameOnly,
              CallbackCounters& counters)
      : loop_(loop),
        name_(std::move(name)),
        offerRunLoop_(offerRunLoop),
        runLoopThroughFrameOnly_(runLoopThroughFrameOnly),
        counters_(counters) {}
  ~HostContext() { UnregisterAll(); }
  HostContext(const HostContext&) = delete;
  HostContext& operator=(const HostContext&) = delete;

  // What to hand to SetHostContext / Initialize.
  vst3_abi::FUnknown* AsUnknown() { return static_cast<vst3_abi::IHostApplication*>(this); }
  // Drops the handlers a plug-in left registered (before the module goes away).
  void UnregisterAll();
  std::size_t RegisteredTimers() const { return timers_.size(); }
  // The run loop an editor's frame hands out (with a reference), or null when the host offers none.
  vst3_abi::IRunLoop* RunLoopForFrame();

  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override { return --refs_; }

  vst3_abi::TResult GetName(vst3_abi::TChar* string128) override;
  vst3_abi::TResult CreateInstance(const char* cid, const char* iid, void** obj) override;

  vst3_abi::TResult RegisterEventHandler(vst3_abi::IEventHandler* handler, vst3_abi::FileDescriptor fd) override;
  vst3_abi::TResult UnregisterEventHandler(vst3_abi::IEventHandler* handler) override;
  vst3_abi::TResult RegisterTimer(vst3_abi::ITimerHandler* handler, vst3_abi::TimerInterval milliseconds) override;
  vst3_abi::TResult UnregisterTimer(vst3_abi::ITimerHandler* handler) override;

 private:
  MainLoop& loop_;
  std::string name_;
  bool offerRunLoop_;
  bool runLoopThroughFrameOnly_;
  CallbackCounters& counters_;
  std::atomic<std::uint32_t> refs_{1};
  std::multimap<vst3_abi::ITimerHandler*, std::uint32_t> timers_;  // handler -> loop timer id
  std::map<int, vst3_abi::IEventHandler*> fds_;
};

// [main-thread] A key / value list. Self-deleting.
class HostAttributeList final : public vst3_abi::IAttributeList {
 public:
  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override;

  vst3_abi::TResult SetInt(vst3_abi::AttrId id, std::int64_t value) override;
  vst3_abi::TResult GetInt(vst3_abi::AttrId id, std::int64_t& value) override;
  vst3_abi::TResult SetFloat(vst3_abi::AttrId id, double value) override;
  vst3_abi::TResult GetFloat(vst3_abi::AttrId id, double& value) override;
  vst3_abi::TResult SetString(vst3_abi::AttrId id, const vst3_abi::TChar* string) override;
  vst3_abi::TResult GetString(vst3_abi::AttrId id, vst3_abi::TChar* string, std::uint32_t sizeInBytes) override;
  vst3_abi::TResult SetBinary(vst3_abi::AttrId id, const void* data, std::uint32_t sizeInBytes) override;
  vst3_abi::TResult GetBinary(vst3_abi::AttrId id, const void*& data, std::uint32_t& sizeInBytes) override;

 private:
  ~HostAttributeList() = default;
  using Value = std::variant<std::int64_t, double, std::u16string, std::vector<std::uint8_t>>;
  std::atomic<std::uint32_t> refs_{1};
  std::map<std::string, Value> values_;
};

// [main-thread] A message with an id and attributes. Self-deleting.
class HostMessage final : public vst3_abi::IMessage {
 public:
  HostMessage();
  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override;

  vst3_abi::FIdString GetMessageId() override { return id_.c_str(); }
  void SetMessageId(vst3_abi::FIdString id) override { id_ = id != nullptr ? id : ""; }
  vst3_abi::IAttributeList* GetAttributes() override { return attributes_; }

 private:
  ~HostMessage();
  std::atomic<std::uint32_t> refs_{1};
  std::string id_;
  HostAttributeList* attributes_;
};

// [main-thread] A state stream over a MemoryStream.
class HostStream final : public vst3_abi::IBStream {
 public:
  explicit HostStream(MemoryStream& bytes) : bytes_(bytes) {}

  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }

  vst3_abi::TResult Read(void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) override;
  vst3_abi::TResult Write(void* buffer, std::int32_t numBytes, std::int32_t* numBytesWritten) override;
  vst3_abi::TResult Seek(std::int64_t pos, std::int32_t mode, std::int64_t* result) override;
  vst3_abi::TResult Tell(std::int64_t* pos) override;

 private:
  MemoryStream& bytes_;
};

// [audio-thread] One parameter's points in a block. Fixed capacity: no allocation while processing.
class HostParamValueQueue final : public vst3_abi::IParamValueQueue {
 public:
  static constexpr std::int32_t kMaxPoints = 64;

  void Reset(vst3_abi::ParamId id) {
    id_ = id;
    count_ = 0;
  }

  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }

  vst3_abi::ParamId GetParameterId() override { return id_; }
  std::int32_t GetPointCount() override { return count_; }
  vst3_abi::TResult GetPoint(std::int32_t index, std::int32_t& sampleOffset, vst3_abi::ParamValue& value) override;
  vst3_abi::TResult AddPoint(std::int32_t sampleOffset, vst3_abi::ParamValue value, std::int32_t& index) override;

 private:
  vst3_abi::ParamId id_ = 0;
  std::int32_t count_ = 0;
  std::int32_t offsets_[kMaxPoints] = {};
  vst3_abi::ParamValue values_[kMaxPoints] = {};
};

// [audio-thread] The changed parameters of a block. Capacity is set on the main thread (Reserve).
class HostParameterChanges final : public vst3_abi::IParameterChanges {
 public:
  void Reserve(std::size_t queues) { queues_.resize(queues); }
  void Clear() { count_ = 0; }
  // Adds a point for `id` (a new queue, or the id's existing one). False when full.
  bool Add(vst3_abi::ParamId id, std::int32_t sampleOffset, vst3_abi::ParamValue value);

  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }

  std::int32_t GetParameterCount() override { return count_; }
  vst3_abi::IParamValueQueue* GetParameterData(std::int32_t index) override;
  vst3_abi::IParamValueQueue* AddParameterData(const vst3_abi::ParamId& id, std::int32_t& index) override;

 private:
  std::vector<HostParamValueQueue> queues_;
  std::int32_t count_ = 0;
};

// [audio-thread] An event list that stays empty: our buses carry no events.
class HostEventList final : public vst3_abi::IEventList {
 public:
  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }

  std::int32_t GetEventCount() override { return 0; }
  vst3_abi::TResult GetEvent(std::int32_t, vst3_abi::Event&) override { return vst3_abi::kInvalidArgument; }
  vst3_abi::TResult AddEvent(vst3_abi::Event&) override { return vst3_abi::kResultOk; }
};

// [main-thread] The frame around an editor view: it resizes the host's window and hands the view its new size, and
// answers IRunLoop with the host context's run loop when the host offers one.
class HostPlugFrame final : public vst3_abi::IPlugFrame {
 public:
  using ResizeFunc = std::function<void(int width, int height)>;

  explicit HostPlugFrame(HostContext& context) : context_(context) {}
  void SetResizeFunc(ResizeFunc resize) { resize_ = std::move(resize); }

  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }

  vst3_abi::TResult ResizeView(vst3_abi::IPlugView* view, vst3_abi::ViewRect* newSize) override;

 private:
  HostContext& context_;
  ResizeFunc resize_;
};

// [main-thread] Receives the controller's edits and forwards them to the processor, as a DAW does.
class HostComponentHandler final : public vst3_abi::IComponentHandler, public vst3_abi::IComponentHandler2 {
 public:
  using EditSink = std::function<void(vst3_abi::ParamId, vst3_abi::ParamValue)>;

  HostComponentHandler(CallbackCounters& counters, EditSink sink) : counters_(counters), sink_(std::move(sink)) {}

  vst3_abi::FUnknown* AsUnknown() { return static_cast<vst3_abi::IComponentHandler*>(this); }

  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }

  vst3_abi::TResult BeginEdit(vst3_abi::ParamId) override {
    ++counters_.gesturesBegun;
    return vst3_abi::kResultOk;
  }
  vst3_abi::TResult PerformEdit(vst3_abi::ParamId id, vst3_abi::ParamValue normalized) override;
  vst3_abi::TResult EndEdit(vst3_abi::ParamId) override {
    ++counters_.gesturesEnded;
    return vst3_abi::kResultOk;
  }
  vst3_abi::TResult RestartComponent(std::int32_t flags) override;

  vst3_abi::TResult SetDirty(vst3_abi::TBool state) override;
  vst3_abi::TResult RequestOpenEditor(vst3_abi::FIdString) override { return vst3_abi::kResultFalse; }
  vst3_abi::TResult StartGroupEdit() override { return vst3_abi::kResultOk; }
  vst3_abi::TResult FinishGroupEdit() override { return vst3_abi::kResultOk; }

 private:
  CallbackCounters& counters_;
  EditSink sink_;
};

}  // namespace kvhost
