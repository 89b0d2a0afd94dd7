/*
 * Implements the host-side objects that a VST3 plug-in talks to. HostContext answers as host
 * application and run loop, and turns timer and descriptor registrations into MainLoop entries
 * that hold a reference to each handler until they are unregistered. HostAttributeList and
 * HostMessage are created for the plug-in and delete themselves on their last Release. HostStream
 * serves IBStream over a byte buffer. HostParamValueQueue and HostParameterChanges hold parameter
 * automation in fixed-size arrays. HostComponentHandler and HostPlugFrame count the plug-in's
 * edits, restarts and dirty marks, and forward edits and resize requests.
 */
#include "vst3_host_objects.h"

#include <cstring>

#include "text.h"

namespace kvhost {

using namespace vst3_abi;

namespace {

// Hands out `self` as Interface only when `iid` matches Interface::kIid. The static_cast picks the
// right base for classes with several interfaces, and the AddRef gives the caller its own
// reference.
template <typename Interface, typename Object>
bool Answer(const char* iid, void** obj, Object* self) {
  if (!UidEquals(iid, Interface::kIid)) return false;
  auto* result = static_cast<Interface*>(self);
  result->AddRef();
  *obj = result;
  return true;
}

// Stores nullptr so that a refused query leaves no stale pointer in *obj.
TResult NoInterface(void** obj) {
  if (obj != nullptr) *obj = nullptr;
  return kNoInterface;
}

}  // namespace

// --- HostContext ---------------------------------------------------------------------------------------------------

TResult HostContext::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  // The object is both an IHostApplication and an IRunLoop, so FUnknown goes through AsUnknown to
  // give one fixed pointer.
  if (UidEquals(iid, FUnknown::kIid)) {
    AddRef();
    *obj = AsUnknown();
    return kResultOk;
  }
  if (Answer<IHostApplication>(iid, obj, this)) return kResultOk;
  // IRunLoop is answered here only when a run loop is offered and not restricted to the plug
  // frame. In the frame-only case, HostPlugFrame hands it out through RunLoopForFrame.
  if (offerRunLoop_ && !runLoopThroughFrameOnly_ && Answer<IRunLoop>(iid, obj, this)) return kResultOk;
  return NoInterface(obj);
}

IRunLoop* HostContext::RunLoopForFrame() {
  // Returns an AddRef'd reference for the caller, or nullptr when no run loop is offered.
  if (!offerRunLoop_) return nullptr;
  AddRef();
  return this;
}

TResult HostContext::GetName(TChar* string128) {
  if (string128 == nullptr) return kInvalidArgument;
  ++counters_.hostNameQueries;
  // The 128 units include the NUL, so the name is cut to 127 UTF-16 units.
  Utf8ToUtf16(name_, string128, 128);
  return kResultOk;
}

TResult HostContext::CreateInstance(const char* cid, const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  // Only IMessage and IAttributeList are created, and only when the class id and the interface id
  // name the same type. Any other pair stores nullptr and returns kResultFalse.
  if (UidEquals(cid, IMessage::kIid) && UidEquals(iid, IMessage::kIid)) {
    *obj = static_cast<IMessage*>(new HostMessage());
    return kResultOk;
  }
  if (UidEquals(cid, IAttributeList::kIid) && UidEquals(iid, IAttributeList::kIid)) {
    *obj = static_cast<IAttributeList*>(new HostAttributeList());
    return kResultOk;
  }
  *obj = nullptr;
  return kResultFalse;
}

TResult HostContext::RegisterEventHandler(IEventHandler* handler, FileDescriptor fd) {
  // One handler per descriptor: a descriptor already registered is refused here. MainLoop::AddFd
  // refuses negative descriptors, and every descriptor on Windows.
  if (handler == nullptr || fds_.contains(fd)) return kInvalidArgument;
  // The descriptor is watched for reading only. The ready flags are dropped, and OnFdIsSet gets
  // just the descriptor.
  if (!loop_.AddFd(fd, MainLoop::kRead, [handler](int readyFd, std::uint32_t) { handler->OnFdIsSet(readyFd); })) {
    return kInvalidArgument;
  }
  // The AddRef comes only after the loop has accepted the watch, so a refusal leaves the handler's
  // count unchanged. The matching Release is in UnregisterEventHandler or UnregisterAll.
  handler->AddRef();
  fds_[fd] = handler;
  ++counters_.fdsRegistered;
  return kResultOk;
}

TResult HostContext::UnregisterEventHandler(IEventHandler* handler) {
  bool found = false;
  // One handler may hold several descriptors. All of them are removed, and the call fails only
  // when none is found.
  for (auto it = fds_.begin(); it != fds_.end();) {
    if (it->second == handler) {
      loop_.RemoveFd(it->first);
      it->second->Release();
      it = fds_.erase(it);
      found = true;
    } else {
      ++it;
    }
  }
  return found ? kResultOk : kInvalidArgument;
}

TResult HostContext::RegisterTimer(ITimerHandler* handler, TimerInterval milliseconds) {
  if (handler == nullptr || milliseconds == 0) return kInvalidArgument;
  // A zero interval was refused above. Intervals beyond 32 bits are clamped to 0xFFFFFFFF ms
  // before MainLoop::AddTimer.
  const auto period = static_cast<std::uint32_t>(milliseconds > 0xFFFFFFFFu ? 0xFFFFFFFFu : milliseconds);
  auto& counters = counters_;
  // The lambda holds a reference to the counters and a raw handler pointer. The AddRef below keeps
  // the handler alive until UnregisterTimer or UnregisterAll removes the timer.
  const std::uint32_t id = loop_.AddTimer(period, [handler, &counters](std::uint32_t) {
    ++counters.timerCalls;
    handler->OnTimer();
  });
  handler->AddRef();
  timers_.emplace(handler, id);
  ++counters_.timersRegistered;
  return kResultOk;
}

TResult HostContext::UnregisterTimer(ITimerHandler* handler) {
  const auto range = timers_.equal_range(handler);
  if (range.first == range.second) return kInvalidArgument;
  for (auto it = range.first; it != range.second; ++it) {
    loop_.RemoveTimer(it->second);
    // One Release for each registration, matching the AddRef in RegisterTimer.
    handler->Release();
  }
  timers_.erase(range.first, range.second);
  return kResultOk;
}

// Removes every timer and descriptor the plug-in registered from the loop, releasing each handler
// once per registration, so the loop no longer calls into them.
void HostContext::UnregisterAll() {
  for (const auto& [handler, id] : timers_) {
    loop_.RemoveTimer(id);
    handler->Release();
  }
  timers_.clear();
  for (const auto& [fd, handler] : fds_) {
    loop_.RemoveFd(fd);
    handler->Release();
  }
  fds_.clear();
}

// --- HostAttributeList ---------------------------------------------------------------------------------------------

TResult HostAttributeList::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Answer<IAttributeList>(iid, obj, this) || Answer<FUnknown>(iid, obj, this)) return kResultOk;
  return NoInterface(obj);
}

std::uint32_t HostAttributeList::Release() {
  // The count is kept in a local before the delete, so the return value does not read the deleted
  // object.
  const std::uint32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

TResult HostAttributeList::SetInt(AttrId id, std::int64_t value) {
  if (id == nullptr) return kInvalidArgument;
  values_[id] = value;
  return kResultOk;
}

TResult HostAttributeList::GetInt(AttrId id, std::int64_t& value) {
  const auto it = id != nullptr ? values_.find(id) : values_.end();
  // A null id, an unknown id and a value stored under another type all give kResultFalse. For
  // example, an int set with SetInt cannot be read through GetFloat.
  if (it == values_.end() || !std::holds_alternative<std::int64_t>(it->second)) return kResultFalse;
  value = std::get<std::int64_t>(it->second);
  return kResultOk;
}

TResult HostAttributeList::SetFloat(AttrId id, double value) {
  if (id == nullptr) return kInvalidArgument;
  values_[id] = value;
  return kResultOk;
}

TResult HostAttributeList::GetFloat(AttrId id, double& value) {
  const auto it = id != nullptr ? values_.find(id) : values_.end();
  if (it == values_.end() || !std::holds_alternative<double>(it->second)) return kResultFalse;
  value = std::get<double>(it->second);
  return kResultOk;
}

TResult HostAttributeList::SetString(AttrId id, const TChar* string) {
  if (id == nullptr || string == nullptr) return kInvalidArgument;
  // Copies the text up to its NUL terminator.
  values_[id] = std::u16string(string);
  return kResultOk;
}

TResult HostAttributeList::GetString(AttrId id, TChar* string, std::uint32_t sizeInBytes) {
  const auto it = id != nullptr ? values_.find(id) : values_.end();
  if (it == values_.end() || !std::holds_alternative<std::u16string>(it->second) || string == nullptr ||
      sizeInBytes < sizeof(TChar)) {
    return kResultFalse;
  }
  const auto& text = std::get<std::u16string>(it->second);
  const std::size_t capacity = sizeInBytes / sizeof(TChar);
  // Example: sizeInBytes 10 holds 5 units, so at most 4 characters plus the NUL are copied.
  const std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
  std::memcpy(string, text.data(), n * sizeof(TChar));
  string[n] = 0;
  return kResultOk;
}

TResult HostAttributeList::SetBinary(AttrId id, const void* data, std::uint32_t sizeInBytes) {
  // A null pointer is allowed with size 0 and stores an empty value.
  if (id == nullptr || (data == nullptr && sizeInBytes != 0)) return kInvalidArgument;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  values_[id] = std::vector<std::uint8_t>(bytes, bytes + sizeInBytes);
  return kResultOk;
}

TResult HostAttributeList::GetBinary(AttrId id, const void*& data, std::uint32_t& sizeInBytes) {
  const auto it = id != nullptr ? values_.find(id) : values_.end();
  if (it == values_.end() || !std::holds_alternative<std::vector<std::uint8_t>>(it->second)) return kResultFalse;
  const auto& bytes = std::get<std::vector<std::uint8_t>>(it->second);
  // The pointer refers to this list's own storage, so it stays valid only until the value is
  // replaced or the list is deleted.
  data = bytes.data();
  sizeInBytes = static_cast<std::uint32_t>(bytes.size());
  return kResultOk;
}

// --- HostMessage ---------------------------------------------------------------------------------------------------

HostMessage::HostMessage() : attributes_(new HostAttributeList()) {}

// A message gives up the attribute list it created in its constructor.
HostMessage::~HostMessage() { attributes_->Release(); }

TResult HostMessage::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Answer<IMessage>(iid, obj, this) || Answer<FUnknown>(iid, obj, this)) return kResultOk;
  return NoInterface(obj);
}

std::uint32_t HostMessage::Release() {
  const std::uint32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

// --- HostStream ----------------------------------------------------------------------------------------------------

TResult HostStream::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Answer<IBStream>(iid, obj, this) || Answer<FUnknown>(iid, obj, this)) return kResultOk;
  return NoInterface(obj);
}

TResult HostStream::Read(void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) {
  // The count is zeroed first, so it is defined even when the arguments are refused.
  if (numBytesRead != nullptr) *numBytesRead = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  const std::size_t moved = bytes_.Read(buffer, static_cast<std::size_t>(numBytes));
  // The result is kResultOk whatever the count. Callers learn how many bytes moved only through
  // numBytesRead.
  if (numBytesRead != nullptr) *numBytesRead = static_cast<std::int32_t>(moved);
  return kResultOk;
}

TResult HostStream::Write(void* buffer, std::int32_t numBytes, std::int32_t* numBytesWritten) {
  if (numBytesWritten != nullptr) *numBytesWritten = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  const std::size_t moved = bytes_.Write(buffer, static_cast<std::size_t>(numBytes));
  if (numBytesWritten != nullptr) *numBytesWritten = static_cast<std::int32_t>(moved);
  return kResultOk;
}

TResult HostStream::Seek(std::int64_t pos, std::int32_t mode, std::int64_t* result) {
  std::int64_t target = 0;
  // Example: with 100 bytes at position 40, kSeekCur with -10 targets 30 and kSeekEnd with -4
  // targets 96. The buffer's Seek decides whether the target is allowed.
  switch (mode) {
    case kSeekSet:
      target = pos;
      break;
    case kSeekCur:
      target = static_cast<std::int64_t>(bytes_.Position()) + pos;
      break;
    case kSeekEnd:
      target = static_cast<std::int64_t>(bytes_.Size()) + pos;
      break;
    default:
      return kInvalidArgument;
  }
  // A refused target leaves `result` unwritten.
  if (!bytes_.Seek(target)) return kInvalidArgument;
  if (result != nullptr) *result = target;
  return kResultOk;
}

TResult HostStream::Tell(std::int64_t* pos) {
  if (pos == nullptr) return kInvalidArgument;
  *pos = static_cast<std::int64_t>(bytes_.Position());
  return kResultOk;
}

// --- Parameter changes ---------------------------------------------------------------------------------------------

TResult HostParamValueQueue::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Answer<IParamValueQueue>(iid, obj, this) || Answer<FUnknown>(iid, obj, this)) return kResultOk;
  return NoInterface(obj);
}

TResult HostParamValueQueue::GetPoint(std::int32_t index, std::int32_t& sampleOffset, ParamValue& value) {
  if (index < 0 || index >= count_) return kResultFalse;
  sampleOffset = offsets_[index];
  value = values_[index];
  return kResultTrue;
}

TResult HostParamValueQueue::AddPoint(std::int32_t sampleOffset, ParamValue value, std::int32_t& index) {
  // Points stay sorted by offset; a point at an offset already present replaces it.
  for (std::int32_t i = 0; i < count_; ++i) {
    if (offsets_[i] == sampleOffset) {
      values_[i] = value;
      index = i;
      return kResultTrue;
    }
  }
  // A full queue still replaces points at existing offsets, because the loop above handles those
  // first.
  if (count_ >= kMaxPoints) return kResultFalse;
  std::int32_t at = count_;
  // This is one insertion step. Example: with offsets 0, 64 and 256, a new 100 moves 256 up one
  // slot and lands at index 2.
  while (at > 0 && offsets_[at - 1] > sampleOffset) {
    offsets_[at] = offsets_[at - 1];
    values_[at] = values_[at - 1];
    --at;
  }
  offsets_[at] = sampleOffset;
  values_[at] = value;
  ++count_;
  index = at;
  return kResultTrue;
}

bool HostParameterChanges::Add(ParamId id, std::int32_t sampleOffset, ParamValue value) {
  std::int32_t queueIndex = 0;
  // Reuses the queue already opened for `id`, so several points for one parameter share one queue.
  IParamValueQueue* queue = AddParameterData(id, queueIndex);
  if (queue == nullptr) return false;
  std::int32_t pointIndex = 0;
  // False when the change list has no free queue or the queue has no room for a new point.
  return queue->AddPoint(sampleOffset, value, pointIndex) == kResultTrue;
}

TResult HostParameterChanges::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Answer<IParameterChanges>(iid, obj, this) || Answer<FUnknown>(iid, obj, this)) return kResultOk;
  return NoInterface(obj);
}

IParamValueQueue* HostParameterChanges::GetParameterData(std::int32_t index) {
  // Only the first count_ queues are in use; the rest of the array waits for AddParameterData.
  if (index < 0 || index >= count_) return nullptr;
  return &queues_[static_cast<std::size_t>(index)];
}

IParamValueQueue* HostParameterChanges::AddParameterData(const ParamId& id, std::int32_t& index) {
  for (std::int32_t i = 0; i < count_; ++i) {
    if (queues_[static_cast<std::size_t>(i)].GetParameterId() == id) {
      index = i;
      return &queues_[static_cast<std::size_t>(i)];
    }
  }
  // The number of parameters per block is limited by the array size; beyond it, nullptr is
  // returned.
  if (static_cast<std::size_t>(count_) >= queues_.size()) return nullptr;
  index = count_;
  auto& queue = queues_[static_cast<std::size_t>(count_++)];
  // The claimed slot is Reset with the id, which GetParameterId matches on later calls.
  queue.Reset(id);
  return &queue;
}

// --- Event list and component handler ------------------------------------------------------------------------------

TResult HostEventList::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Answer<IEventList>(iid, obj, this) || Answer<FUnknown>(iid, obj, this)) return kResultOk;
  return NoInterface(obj);
}

TResult HostComponentHandler::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (UidEquals(iid, FUnknown::kIid)) {
    *obj = AsUnknown();
    return kResultOk;
  }
  if (Answer<IComponentHandler>(iid, obj, this) || Answer<IComponentHandler2>(iid, obj, this)) return kResultOk;
  return NoInterface(obj);
}

TResult HostComponentHandler::PerformEdit(ParamId id, ParamValue normalized) {
  ++counters_.paramEdits;
  // The counters keep only the last edit, while the sink, when set, sees every edit.
  counters_.lastEditedParam = static_cast<std::int64_t>(id);
  counters_.lastEditedValue = normalized;
  if (sink_) sink_(id, normalized);
  return kResultOk;
}

TResult HostComponentHandler::RestartComponent(std::int32_t) {
  // The restart flags are not read; only the request is counted.
  ++counters_.restartRequests;
  return kResultOk;
}

TResult HostComponentHandler::SetDirty(TBool) {
  // Both dirty and clean marks are counted.
  ++counters_.dirtyMarks;
  return kResultOk;
}

TResult HostPlugFrame::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (Answer<IPlugFrame>(iid, obj, this) || Answer<FUnknown>(iid, obj, this)) return kResultOk;
  // The run loop of the host context, when the host offers one.
  if (UidEquals(iid, IRunLoop::kIid)) {
    IRunLoop* loop = context_.RunLoopForFrame();
    *obj = loop;
    return loop != nullptr ? kResultOk : kNoInterface;
  }
  return NoInterface(obj);
}

TResult HostPlugFrame::ResizeView(IPlugView* view, ViewRect* newSize) {
  if (view == nullptr || newSize == nullptr) return kInvalidArgument;
  // Width and height come from the rectangle's edges: left 0 and right 800 give a width of 800.
  if (resize_) resize_(newSize->right - newSize->left, newSize->bottom - newSize->top);
  // As a DAW does: the window is resized, then the view hears of it in the same call.
  return view->OnSize(newSize);
}

}  // namespace kvhost
