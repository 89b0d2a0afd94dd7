/*
 * Hosts one CLAP plug-in. The constructor fills a host record whose hostData is the instance,
 * creates and initialises the plug-in through the factory, fetches its extensions and adds a
 * main-loop hook that answers requested main-thread callbacks and flushes. Static trampolines in
 * ClapHostCallbacks cast the record or context back to the instance, forward timer, descriptor,
 * log, parameter and editor calls, and bump the shared CallbackCounters. Parameter changes queue
 * in pending_ and reach the plug-in through params flush while inactive, or as input events of the
 * next processed block. Activate matches the main ports to the requested layout and builds buffers
 * in one sample size, which ProcessBlock fills from the caller and copies back out. A thread-local
 * flag lets thread-check calls report audio-thread context.
 */
#include "clap_instance.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#include "byte_stream.h"
#include "clap_abi/ext/log.h"
#include "clap_abi/ext/thread_check.h"
#include "host_platform.h"
#include "text.h"

namespace kvhost {

namespace {

// Thread-local, so it is true only on the thread currently inside an AudioCallScope. A call made
// from the constructing thread inside such a scope therefore reports as audio thread rather than
// main thread.
thread_local bool tInAudioCall = false;

// The destructor sets the flag to false instead of restoring its earlier value, so scopes must not
// nest on one thread; the shown callers open one at a time.
struct AudioCallScope {
  AudioCallScope() { tInAudioCall = true; }
  ~AudioCallScope() { tInAudioCall = false; }
  AudioCallScope(const AudioCallScope&) = delete;
  AudioCallScope& operator=(const AudioCallScope&) = delete;
};

// Fractional milliseconds on the steady clock; for example, 1500 microseconds gives 1.5.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Input events backed by a vector the caller keeps alive for the call.
struct EventListContext {
  // Not owned. The vector must outlive every InputEvents built over it; Flush and ProcessBlock
  // build both on the stack around pending_.
  const std::vector<clap_abi::EventParamValue>* events;
};

std::uint32_t InEventsSize(const clap_abi::InputEvents* list) {
  return static_cast<std::uint32_t>(static_cast<const EventListContext*>(list->ctx)->events->size());
}

// An index at or past the end yields nullptr rather than reading out of bounds. The header's size
// field, set by SetParam, tells the plug-in how large the full event is.
const clap_abi::EventHeader* InEventsGet(const clap_abi::InputEvents* list, std::uint32_t index) {
  const auto* events = static_cast<const EventListContext*>(list->ctx)->events;
  if (index >= events->size()) return nullptr;
  return &(*events)[index].header;
}

// Label for the stderr log line; a severity outside the listed values prints as "log".
const char* SeverityName(clap_abi::LogSeverity severity) {
  switch (severity) {
    case clap_abi::kLogDebug:
      return "debug";
    case clap_abi::kLogInfo:
      return "info";
    case clap_abi::kLogWarning:
      return "warning";
    case clap_abi::kLogError:
      return "error";
    case clap_abi::kLogFatal:
      return "fatal";
    case clap_abi::kLogHostMisbehaving:
      return "host misbehaving";
    case clap_abi::kLogPluginMisbehaving:
      return "plug-in misbehaving";
    default:
      return "log";
  }
}

// Names come back in table order, one per set bit. For example, stepped|hidden gives
// {"stepped","hidden"}; flags of 0 give an empty vector, and bits not in the table are dropped.
std::vector<std::string> ParamFlagNames(std::uint32_t flags) {
  static constexpr struct {
    std::uint32_t bit;
    const char* name;
  } kNames[] = {{clap_abi::kParamIsStepped, "stepped"},         {clap_abi::kParamIsPeriodic, "periodic"},
                {clap_abi::kParamIsHidden, "hidden"},           {clap_abi::kParamIsReadonly, "read-only"},
                {clap_abi::kParamIsBypass, "bypass"},           {clap_abi::kParamIsAutomatable, "automatable"},
                {clap_abi::kParamIsModulatable, "modulatable"}, {clap_abi::kParamRequiresProcess, "requires-process"},
                {clap_abi::kParamIsEnum, "enum"}};
  std::vector<std::string> names;
  for (const auto& n : kNames) {
    if (flags & n.bit) names.emplace_back(n.name);
  }
  return names;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// C ABI trampolines: cast the host record back to its instance and forward.
// ---------------------------------------------------------------------------------------------------------------
struct ClapHostCallbacks {
  // The constructor stores `this` in hostData, so every trampoline recovers its instance this way;
  // the pointer is valid only while that ClapInstance lives.
  static ClapInstance* Self(const clap_abi::Host* host) { return static_cast<ClapInstance*>(host->hostData); }

  static const void* GetExtension(const clap_abi::Host* host, const char* id) {
    return Self(host)->HostExtension(id);
  }
  // Restart requests are only counted; nothing is restarted, and process requests are ignored.
  static void RequestRestart(const clap_abi::Host* host) { ++Self(host)->counters_.restartRequests; }
  static void RequestProcess(const clap_abi::Host*) {}
  // May come from any thread, so this only sets an atomic and wakes the loop; the constructor's
  // hook later calls onMainThread on the loop. Several requests before the hook runs collapse into
  // one call because the hook clears the flag with exchange.
  static void RequestCallback(const clap_abi::Host* host) {
    Self(host)->callbackRequested_.store(true);
    Self(host)->loop_.RequestWake();
  }

  // Every line is counted even when printing is off; a null message prints as empty text.
  static void Log(const clap_abi::Host* host, clap_abi::LogSeverity severity, const char* message) {
    auto* self = Self(host);
    ++self->counters_.logLines;
    if (self->options_.printPluginLog) {
      std::fprintf(stderr, "[%s] %s: %s\n", self->class_.name.c_str(), SeverityName(severity),
                   message != nullptr ? message : "");
    }
  }
  // Main thread means the thread that constructed the instance, and only while it is not inside an
  // AudioCallScope.
  static bool IsMainThread(const clap_abi::Host* host) {
    return std::this_thread::get_id() == Self(host)->mainThread_ && !tInAudioCall;
  }
  static bool IsAudioThread(const clap_abi::Host*) { return tInAudioCall; }
  static bool RegisterTimer(const clap_abi::Host* host, std::uint32_t periodMs, clap_abi::Id* timerId) {
    return Self(host)->RegisterTimer(periodMs, timerId);
  }
  static bool UnregisterTimer(const clap_abi::Host* host, clap_abi::Id timerId) {
    return Self(host)->UnregisterTimer(timerId);
  }
  static bool RegisterFd(const clap_abi::Host* host, int fd, clap_abi::PosixFdFlags flags) {
    return Self(host)->RegisterFd(fd, flags);
  }
  static bool ModifyFd(const clap_abi::Host* host, int fd, clap_abi::PosixFdFlags flags) {
    return Self(host)->ModifyFd(fd, flags);
  }
  static bool UnregisterFd(const clap_abi::Host* host, int fd) { return Self(host)->UnregisterFd(fd); }
  // Rescans are only counted; the rescan flags are ignored.
  static void ParamsRescan(const clap_abi::Host* host, std::uint32_t) { ++Self(host)->counters_.paramRescans; }
  static void ParamsClear(const clap_abi::Host*, clap_abi::Id, std::uint32_t) {}
  // Same pattern as RequestCallback: the hook later runs Flush(nullptr) on the loop.
  static void ParamsRequestFlush(const clap_abi::Host* host) {
    Self(host)->flushRequested_.store(true);
    Self(host)->loop_.RequestWake();
  }
  static void MarkDirty(const clap_abi::Host* host) { ++Self(host)->counters_.dirtyMarks; }
  static void LatencyChanged(const clap_abi::Host*) {}
  static bool IsRescanFlagSupported(const clap_abi::Host*, std::uint32_t) { return true; }
  static void PortsRescan(const clap_abi::Host*, std::uint32_t) {}
  static void ResizeHintsChanged(const clap_abi::Host*) {}
  static bool RequestResize(const clap_abi::Host* host, std::uint32_t width, std::uint32_t height) {
    return Self(host)->RequestResize(width, height);
  }
  // The host declines requests to show or hide the editor.
  static bool RequestShow(const clap_abi::Host*) { return false; }
  static bool RequestHide(const clap_abi::Host*) { return false; }
  static void Closed(const clap_abi::Host*, bool) {}

  // The context is the instance that Flush and ProcessBlock pass. Every event is accepted, so the
  // plug-in never sees a full queue; OnOutputEvent inspects each event at once and keeps no copy.
  static bool TryPush(const clap_abi::OutputEvents* list, const clap_abi::EventHeader* event) {
    static_cast<ClapInstance*>(list->ctx)->OnOutputEvent(event);
    return true;
  }

  // The context is the MemoryStream given by SaveStateInto or LoadState; its reported count goes
  // back to the plug-in as the stream result.
  static std::int64_t StreamWrite(const clap_abi::OStream* stream, const void* buffer, std::uint64_t size) {
    return static_cast<std::int64_t>(static_cast<MemoryStream*>(stream->ctx)->Write(buffer, size));
  }
  static std::int64_t StreamRead(const clap_abi::IStream* stream, void* buffer, std::uint64_t size) {
    return static_cast<std::int64_t>(static_cast<MemoryStream*>(stream->ctx)->Read(buffer, size));
  }

  // One constexpr table per extension is shared by all instances, and the addresses stay valid for
  // the program's life. They need no per-instance data because each function finds its instance
  // through Self.
  static constexpr clap_abi::HostLog kLog{Log};
  static constexpr clap_abi::HostThreadCheck kThreadCheck{IsMainThread, IsAudioThread};
  static constexpr clap_abi::HostTimerSupport kTimerSupport{RegisterTimer, UnregisterTimer};
  static constexpr clap_abi::HostPosixFdSupport kPosixFdSupport{RegisterFd, ModifyFd, UnregisterFd};
  static constexpr clap_abi::HostParams kParams{ParamsRescan, ParamsClear, ParamsRequestFlush};
  static constexpr clap_abi::HostState kState{MarkDirty};
  static constexpr clap_abi::HostLatency kLatency{LatencyChanged};
  static constexpr clap_abi::HostAudioPorts kAudioPorts{IsRescanFlagSupported, PortsRescan};
  static constexpr clap_abi::HostGui kGui{ResizeHintsChanged, RequestResize, RequestShow, RequestHide, Closed};
};

// ---------------------------------------------------------------------------------------------------------------

ClapInstance::ClapInstance(const clap_abi::PluginFactory* factory, ClassInfo classInfo, MainLoop& loop,
                           const HostOptions& options, CallbackCounters& counters)
    : class_(std::move(classInfo)),
      loop_(loop),
      options_(options),
      counters_(counters),
      mainThread_(std::this_thread::get_id()) {
  // The record must be complete before createPlugin, since the plug-in receives &host_ and may
  // call back during create or init.
  host_.clapVersion = clap_abi::kVersion;
  host_.hostData = this;
  // This points into the member copy options_, so the string stays valid as long as the instance.
  host_.name = options_.hostName.c_str();
  host_.vendor = "";
  host_.url = "";
  host_.version = "1.0.0";
  host_.getExtension = ClapHostCallbacks::GetExtension;
  host_.requestRestart = ClapHostCallbacks::RequestRestart;
  host_.requestProcess = ClapHostCallbacks::RequestProcess;
  host_.requestCallback = ClapHostCallbacks::RequestCallback;

  // Only create plus init are timed; on failure createMs_ stays 0.
  const auto start = std::chrono::steady_clock::now();
  const clap_abi::Plugin* plugin = factory->createPlugin(factory, &host_, class_.id.c_str());
  // On failure plugin_ stays null, so Ok() is false, error_ says why, and Release does nothing.
  if (plugin == nullptr) {
    error_ = "create_plugin returned nothing for \"" + class_.id + "\"";
    return;
  }
  // Destroyed here because plugin_ was never set, so Release would skip it.
  if (!plugin->init(plugin)) {
    plugin->destroy(plugin);
    error_ = "the plug-in's init failed";
    return;
  }
  createMs_ = MillisecondsSince(start);
  plugin_ = plugin;
  // Extensions are fetched once after init. Any of them may be null, and each user checks before
  // calling.
  params_ = static_cast<const clap_abi::PluginParams*>(plugin_->getExtension(plugin_, clap_abi::kExtParams));
  state_ = static_cast<const clap_abi::PluginState*>(plugin_->getExtension(plugin_, clap_abi::kExtState));
  audioPorts_ =
      static_cast<const clap_abi::PluginAudioPorts*>(plugin_->getExtension(plugin_, clap_abi::kExtAudioPorts));
  portsConfig_ = static_cast<const clap_abi::PluginAudioPortsConfig*>(
      plugin_->getExtension(plugin_, clap_abi::kExtAudioPortsConfig));
  latency_ = static_cast<const clap_abi::PluginLatency*>(plugin_->getExtension(plugin_, clap_abi::kExtLatency));
  // The lambda captures `this`; Release removes the hook before the instance goes away, and both
  // branches also check plugin_ for null.
  hookId_ = loop_.AddHook([this] {
    if (callbackRequested_.exchange(false) && plugin_ != nullptr) {
      ++counters_.mainThreadCallbacks;
      plugin_->onMainThread(plugin_);
    }
    // A flush the plug-in asked for (its editor's edits while the host is not processing), as DAWs answer it.
    if (flushRequested_.exchange(false) && plugin_ != nullptr) Flush(nullptr);
  });
}

ClapInstance::~ClapInstance() { Release(); }

// The order matters. The editor is closed and the plug-in deactivated first because both call into
// plugin_. plugin_ is nulled before the hook and timers are removed, so a loop lambda that runs in
// between finds null and skips. A second call returns at once.
void ClapInstance::Release() {
  if (plugin_ == nullptr) return;
  CloseEditor();
  Deactivate();
  plugin_->destroy(plugin_);
  plugin_ = nullptr;
  loop_.RemoveHook(hookId_);
  // A plug-in should unregister its timers and descriptors itself; drop what it left behind.
  for (const auto id : timers_) loop_.RemoveTimer(id);
  for (const int fd : fds_) loop_.RemoveFd(fd);
  timers_.clear();
  fds_.clear();
}

// Ids are compared as text. Timer support is offered only with offerRunLoop, and descriptor
// support also needs OffersPosixRunLoop(); any other id gets nullptr.
const void* ClapInstance::HostExtension(const char* id) const {
  if (id == nullptr) return nullptr;
  const std::string_view name(id);
  if (name == clap_abi::kExtLog) return &ClapHostCallbacks::kLog;
  if (name == clap_abi::kExtThreadCheck) return &ClapHostCallbacks::kThreadCheck;
  if (name == clap_abi::kExtParams) return &ClapHostCallbacks::kParams;
  if (name == clap_abi::kExtState) return &ClapHostCallbacks::kState;
  if (name == clap_abi::kExtLatency) return &ClapHostCallbacks::kLatency;
  if (name == clap_abi::kExtAudioPorts) return &ClapHostCallbacks::kAudioPorts;
  if (name == clap_abi::kExtGui) return &ClapHostCallbacks::kGui;
  if (options_.offerRunLoop && name == clap_abi::kExtTimerSupport) return &ClapHostCallbacks::kTimerSupport;
  if (options_.offerRunLoop && OffersPosixRunLoop() && name == clap_abi::kExtPosixFdSupport) {
    return &ClapHostCallbacks::kPosixFdSupport;
  }
  return nullptr;
}

// A null out-pointer fails without registering. The loop assigns the id. On each tick the lambda
// looks up the plug-in's timer extension, so ticks are dropped and not counted when that extension
// is absent.
bool ClapInstance::RegisterTimer(std::uint32_t periodMs, clap_abi::Id* timerId) {
  if (timerId == nullptr) return false;
  const std::uint32_t id = loop_.AddTimer(periodMs, [this](std::uint32_t firedId) {
    const auto* timers = static_cast<const clap_abi::PluginTimerSupport*>(
        plugin_ != nullptr ? plugin_->getExtension(plugin_, clap_abi::kExtTimerSupport) : nullptr);
    if (timers == nullptr) return;
    ++counters_.timerCalls;
    timers->onTimer(plugin_, firedId);
  });
  // The id is tracked so UnregisterTimer can check ownership and Release can remove leftovers.
  timers_.push_back(id);
  *timerId = id;
  ++counters_.timersRegistered;
  return true;
}

// Only ids this instance registered are removed; an unknown or already removed id returns false
// without touching the loop.
bool ClapInstance::UnregisterTimer(clap_abi::Id timerId) {
  const auto it = std::find(timers_.begin(), timers_.end(), timerId);
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return loop_.RemoveTimer(timerId);
}

// The descriptor is recorded and counted only when the loop accepted it. Each event looks up the
// plug-in's fd extension afresh and is dropped if the extension is absent.
bool ClapInstance::RegisterFd(int fd, std::uint32_t flags) {
  const bool ok = loop_.AddFd(fd, flags, [this](int readyFd, std::uint32_t ready) {
    const auto* fdSupport = static_cast<const clap_abi::PluginPosixFdSupport*>(
        plugin_ != nullptr ? plugin_->getExtension(plugin_, clap_abi::kExtPosixFdSupport) : nullptr);
    if (fdSupport != nullptr) fdSupport->onFd(plugin_, readyFd, ready);
  });
  if (ok) {
    fds_.push_back(fd);
    ++counters_.fdsRegistered;
  }
  return ok;
}

// Goes straight to the loop without checking fds_.
bool ClapInstance::ModifyFd(int fd, std::uint32_t flags) { return loop_.ModifyFd(fd, flags); }

bool ClapInstance::UnregisterFd(int fd) {
  const auto it = std::find(fds_.begin(), fds_.end(), fd);
  if (it == fds_.end()) return false;
  fds_.erase(it);
  return loop_.RemoveFd(fd);
}

// A plug-in's own edits come wrapped in gestures; values without one are what it reports (meters).
void ClapInstance::OnOutputEvent(const clap_abi::EventHeader* event) {
  // Events outside the core space are ignored, and so is any event whose size is too small for the
  // struct read below.
  if (event == nullptr || event->spaceId != clap_abi::kCoreEventSpaceId) return;
  // A gesture begin counts as one edit. openGestures_ counts open gestures across all parameters
  // together, and an end without a begin never takes it below zero.
  if (event->type == clap_abi::kEventParamGestureBegin && event->size >= sizeof(clap_abi::EventParamGesture)) {
    ++counters_.paramEdits;
    ++counters_.gesturesBegun;
    ++openGestures_;
  }
  if (event->type == clap_abi::kEventParamGestureEnd && event->size >= sizeof(clap_abi::EventParamGesture)) {
    ++counters_.gesturesEnded;
    if (openGestures_ > 0) --openGestures_;
  }
  // Example: begin, value(id 3, 0.5), end gives paramEdits 1, lastEditedParam 3 and
  // lastEditedValue 0.5. The same value event with no gesture open only adds 1 to
  // outputParamValues.
  if (event->type == clap_abi::kEventParamValue && event->size >= sizeof(clap_abi::EventParamValue)) {
    if (openGestures_ > 0) {
      const auto* value = reinterpret_cast<const clap_abi::EventParamValue*>(event);
      counters_.lastEditedParam = static_cast<std::int64_t>(value->paramId);
      counters_.lastEditedValue = value->value;
    } else {
      ++counters_.outputParamValues;
    }
  }
}

// The list is cleared first. A missing extension means zero ports and returns true. A failed get
// returns false, keeping the ports read before it.
bool ClapInstance::QueryPorts(bool isInput, std::vector<clap_abi::AudioPortInfo>* ports) {
  ports->clear();
  if (audioPorts_ == nullptr) return true;
  const std::uint32_t count = audioPorts_->count(plugin_, isInput);
  for (std::uint32_t i = 0; i < count; ++i) {
    clap_abi::AudioPortInfo info{};
    if (!audioPorts_->get(plugin_, i, isInput, &info)) return false;
    ports->push_back(info);
  }
  return true;
}

// Only main-port channel counts are compared, and a missing main port counts as 0. The first
// matching configuration is selected and select's result returned; configurations whose get fails
// are skipped. With no extension or no match, the result is false.
bool ClapInstance::SelectPortsConfig(Layout layout) {
  if (portsConfig_ == nullptr) return false;
  const std::uint32_t count = portsConfig_->count(plugin_);
  for (std::uint32_t i = 0; i < count; ++i) {
    clap_abi::AudioPortsConfig config{};
    if (!portsConfig_->get(plugin_, i, &config)) continue;
    const std::uint32_t in = config.hasMainInput ? config.mainInputChannelCount : 0;
    const std::uint32_t out = config.hasMainOutput ? config.mainOutputChannelCount : 0;
    if (in == layout.inputs && out == layout.outputs) return portsConfig_->select(plugin_, config.id);
  }
  return false;
}

// Inputs are listed first, then outputs. QueryPorts' result is not checked, so a failed get leaves
// only the ports read before it.
std::vector<BusInfo> ClapInstance::Buses() {
  std::vector<BusInfo> buses;
  for (const bool isInput : {true, false}) {
    std::vector<clap_abi::AudioPortInfo> ports;
    QueryPorts(isInput, &ports);
    for (const auto& p : ports) {
      BusInfo bus;
      bus.name = FixedString(p.name, sizeof p.name);
      bus.isInput = isInput;
      bus.channels = p.channelCount;
      bus.type = (p.flags & clap_abi::kAudioPortIsMain) ? "main" : "aux";
      // For example, a main port whose port type is "stereo" gets the type "main stereo"; a null
      // or empty port type leaves just "main" or "aux".
      if (p.portType != nullptr && *p.portType != 0) bus.type += std::string(" ") + p.portType;
      bus.flags = p.flags;
      buses.push_back(bus);
    }
  }
  return buses;
}

// Entries whose getInfo fails are skipped, so the result may be shorter than count.
std::vector<ParamInfo> ClapInstance::Params() {
  std::vector<ParamInfo> out;
  if (params_ == nullptr) return out;
  const std::uint32_t count = params_->count(plugin_);
  for (std::uint32_t i = 0; i < count; ++i) {
    clap_abi::ParamInfo info{};
    if (!params_->getInfo(plugin_, i, &info)) continue;
    ParamInfo p;
    p.id = info.id;
    p.name = FixedString(info.name, sizeof info.name);
    p.module = FixedString(info.module, sizeof info.module);
    p.minValue = info.minValue;
    p.maxValue = info.maxValue;
    p.defaultValue = info.defaultValue;
    p.flags = info.flags;
    p.flagNames = ParamFlagNames(info.flags);
    p.isReadOnly = (info.flags & clap_abi::kParamIsReadonly) != 0;
    // The step count is the range truncated to an integer; for example, min 0 and max 4 give 4.
    if (info.flags & clap_abi::kParamIsStepped) p.stepCount = static_cast<std::int32_t>(info.maxValue - info.minValue);
    double value = info.defaultValue;
    // p.value is set only when getValue succeeds.
    if (params_->getValue(plugin_, info.id, &value)) p.value = value;
    const double range = info.maxValue - info.minValue;
    // For example, min -12, max 12 and value 6 give 18/24 = 0.75. A zero or negative range gives
    // 0.
    p.normalized = range > 0 ? (p.value - info.minValue) / range : 0.0;
    char text[clap_abi::kNameSize] = {};
    // The buffer starts zeroed, and text is set only when valueToText succeeds.
    if (params_->valueToText(plugin_, info.id, p.value, text, sizeof text)) p.text = FixedString(text, sizeof text);
    out.push_back(std::move(p));
  }
  return out;
}

// Finds the parameter by a linear search over getInfo; entries whose getInfo fails never match.
bool ClapInstance::SetParam(std::uint32_t id, double value, ValueKind kind, std::string* error) {
  if (params_ == nullptr) {
    if (error) *error = "the plug-in has no parameters";
    return false;
  }
  const std::uint32_t count = params_->count(plugin_);
  clap_abi::ParamInfo info{};
  bool found = false;
  for (std::uint32_t i = 0; i < count && !found; ++i) {
    found = params_->getInfo(plugin_, i, &info) && info.id == id;
  }
  if (!found) {
    if (error) *error = "no parameter with id " + std::to_string(id);
    return false;
  }
  // A normalized value maps linearly and is not clamped. For example, min 20, max 20000 and 0.5
  // give 20 + 0.5 × 19980 = 10010.
  const double plain = kind == ValueKind::kPlain ? value : info.minValue + value * (info.maxValue - info.minValue);
  clap_abi::EventParamValue event{};
  event.header.size = sizeof event;
  // Time 0 places the event at the start of the block. The -1 fields leave note, port, channel and
  // key unspecified, and the cookie is the one getInfo returned.
  event.header.time = 0;
  event.header.spaceId = clap_abi::kCoreEventSpaceId;
  event.header.type = clap_abi::kEventParamValue;
  event.header.flags = 0;
  event.paramId = id;
  event.cookie = info.cookie;
  event.noteId = -1;
  event.portIndex = -1;
  event.channel = -1;
  event.key = -1;
  event.value = plain;
  // While active, the next ProcessBlock delivers the queue; while inactive, Flush delivers it at
  // once.
  pending_.push_back(event);
  // While inactive the plug-in takes values through flush on the main thread right away.
  return active_ ? true : Flush(error);
}

// Without a params extension the queue is dropped and success reported. Any output events go to
// OnOutputEvent through TryPush. The result is always true and error is never written.
bool ClapInstance::Flush(std::string* error) {
  if (params_ == nullptr) {
    pending_.clear();
    return true;
  }
  EventListContext context{&pending_};
  const clap_abi::InputEvents in{&context, InEventsSize, InEventsGet};
  const clap_abi::OutputEvents out{this, ClapHostCallbacks::TryPush};
  {
    // While active, flush counts as an audio-thread call.
    std::optional<AudioCallScope> scope;
    // Inactive flushes stay main-thread calls for the thread check.
    if (active_) scope.emplace();
    params_->flush(plugin_, &in, &out);
  }
  // Cleared only after the call, because InEventsGet hands out pointers into pending_ during it.
  pending_.clear();
  (void)error;
  return true;
}

// 32-bit is always accepted. 64-bit needs the 64-bit flag on every input and output port, so a
// plug-in with no ports accepts it; a failed port query refuses.
bool ClapInstance::SupportsSampleSize(SampleSize size) {
  if (size == SampleSize::k32) return true;
  for (const bool isInput : {true, false}) {
    std::vector<clap_abi::AudioPortInfo> ports;
    if (!QueryPorts(isInput, &ports)) return false;
    for (const auto& p : ports) {
      if (!(p.flags & clap_abi::kAudioPortSupports64Bits)) return false;
    }
  }
  return true;
}

bool ClapInstance::Activate(double sampleRate, std::uint32_t maxFrames, Layout layout, SampleSize size,
                            std::string* error) {
  // Re-activating first deactivates, stopping processing if it was running.
  if (active_) Deactivate();
  std::vector<clap_abi::AudioPortInfo> ins;
  std::vector<clap_abi::AudioPortInfo> outs;
  if (!QueryPorts(true, &ins) || !QueryPorts(false, &outs)) {
    if (error) *error = "audio-ports get failed";
    return false;
  }
  // The main port is taken to be index 0 in each direction; no ports means 0 channels.
  std::uint32_t mainIn = ins.empty() ? 0 : ins[0].channelCount;
  std::uint32_t mainOut = outs.empty() ? 0 : outs[0].channelCount;
  // A plug-in with several layouts offers them as port configurations; the ports follow the one chosen.
  if ((mainIn != layout.inputs || mainOut != layout.outputs) && SelectPortsConfig(layout)) {
    if (!QueryPorts(true, &ins) || !QueryPorts(false, &outs)) {
      if (error) *error = "audio-ports get failed";
      return false;
    }
    mainIn = ins.empty() ? 0 : ins[0].channelCount;
    mainOut = outs.empty() ? 0 : outs[0].channelCount;
  }
  // Example: a 2-2 plug-in asked for 1-2 with no matching configuration fails with "…main ports
  // are 2-2, not the requested 1-2".
  if (mainIn != layout.inputs || mainOut != layout.outputs) {
    if (error) {
      *error = "the plug-in's main ports are " + std::to_string(mainIn) + "-" + std::to_string(mainOut) +
               ", not the requested " + std::to_string(layout.inputs) + "-" + std::to_string(layout.outputs);
    }
    return false;
  }
  if (!SupportsSampleSize(size)) {
    if (error) *error = "the plug-in's ports do not support 64-bit samples";
    return false;
  }
  // Every port gets zeroed channels of maxFrames samples in the chosen size only, and the other
  // pointer array stays null. The ports vector is sized before any pointer is taken and is not
  // resized until the next Activate, so the raw pointers stay valid.
  auto makePorts = [&](const std::vector<clap_abi::AudioPortInfo>& infos, std::vector<Port>* ports,
                       std::vector<clap_abi::AudioBuffer>* buffers) {
    ports->assign(infos.size(), Port{});
    buffers->assign(infos.size(), clap_abi::AudioBuffer{});
    for (std::size_t i = 0; i < infos.size(); ++i) {
      Port& port = (*ports)[i];
      port.channels = infos[i].channelCount;
      // Only the sample size the host processes in, as a DAW keeps its buffers.
      port.data32.assign(size == SampleSize::k32 ? port.channels : 0, std::vector<float>(maxFrames, 0.0f));
      port.data64.assign(size == SampleSize::k64 ? port.channels : 0, std::vector<double>(maxFrames, 0.0));
      for (auto& channel : port.data32) port.pointers32.push_back(channel.data());
      for (auto& channel : port.data64) port.pointers64.push_back(channel.data());
      auto& buffer = (*buffers)[i];
      buffer.channelCount = port.channels;
      buffer.data32 = size == SampleSize::k32 ? port.pointers32.data() : nullptr;
      buffer.data64 = size == SampleSize::k64 ? port.pointers64.data() : nullptr;
    }
  };
  makePorts(ins, &inPorts_, &inBuffers_);
  makePorts(outs, &outPorts_, &outBuffers_);
  // Capacity grows to at least the current size plus 1024, so that many SetParam events between
  // blocks need no allocation.
  pending_.reserve(pending_.size() + 1024);
  const auto start = std::chrono::steady_clock::now();
  // Allows block sizes from 1 to maxFrames.
  const bool activated = plugin_->activate(plugin_, sampleRate, 1, maxFrames);
  activateMs_ = MillisecondsSince(start);
  if (!activated) {
    if (error) *error = "the plug-in's activate failed";
    return false;
  }
  // Stored only after activate succeeds. On failure active_ stays false, while the buffers just
  // built remain.
  active_ = true;
  processing_ = false;
  sampleSize_ = size;
  maxFrames_ = maxFrames;
  layout_ = layout;
  steadyTime_ = 0;
  return true;
}

// stopProcessing runs before deactivate, inside an AudioCallScope so the plug-in's thread check
// reports the audio thread.
void ClapInstance::Deactivate() {
  if (!active_) return;
  if (processing_) {
    AudioCallScope scope;
    plugin_->stopProcessing(plugin_);
    processing_ = false;
  }
  plugin_->deactivate(plugin_);
  active_ = false;
}

// Returns 0 when the plug-in has no latency extension or is inactive.
std::uint32_t ClapInstance::LatencySamples() { return latency_ != nullptr && active_ ? latency_->get(plugin_) : 0; }

template <typename Sample>
bool ClapInstance::ProcessBlock(const Sample* const* inputs, Sample* const* outputs, std::uint32_t frames) {
  constexpr bool kIs64 = sizeof(Sample) == sizeof(double);
  // Refused when inactive, for 0 frames, for more than maxFrames, or for a sample type unlike the
  // activated one; for example, a k64 activation with float buffers returns false.
  if (!active_ || frames == 0 || frames > maxFrames_ || (sampleSize_ == SampleSize::k64) != kIs64) return false;
  AudioCallScope scope;
  // Processing starts on the first block after activation. A failed start returns false, and the
  // next block tries again.
  if (!processing_) {
    if (!plugin_->startProcessing(plugin_)) return false;
    processing_ = true;
  }
  auto channelData = [](Port& port, std::uint32_t c) -> Sample* {
    if constexpr (kIs64) {
      return port.data64[c].data();
    } else {
      return port.data32[c].data();
    }
  };
  // Only port 0 takes caller input, reading one inputs[c] per channel of that port. Other ports,
  // and all ports when inputs is null, get silence.
  for (std::size_t p = 0; p < inPorts_.size(); ++p) {
    for (std::uint32_t c = 0; c < inPorts_[p].channels; ++c) {
      Sample* dst = channelData(inPorts_[p], c);
      if (p == 0 && inputs != nullptr) {
        std::copy(inputs[c], inputs[c] + frames, dst);
      } else {
        std::fill(dst, dst + frames, Sample{0});
      }
    }
  }
  EventListContext context{&pending_};
  const clap_abi::InputEvents in{&context, InEventsSize, InEventsGet};
  const clap_abi::OutputEvents out{this, ClapHostCallbacks::TryPush};
  clap_abi::Process process{};
  process.steadyTime = steadyTime_;
  process.framesCount = frames;
  process.transport = nullptr;
  process.audioInputs = inBuffers_.data();
  process.audioOutputs = outBuffers_.data();
  process.audioInputsCount = static_cast<std::uint32_t>(inBuffers_.size());
  process.audioOutputsCount = static_cast<std::uint32_t>(outBuffers_.size());
  process.inEvents = &in;
  process.outEvents = &out;
  const clap_abi::ProcessStatus status = plugin_->process(plugin_, &process);
  // The queue is cleared and steadyTime_ advances even when process reports an error.
  pending_.clear();
  steadyTime_ += frames;
  if (status == clap_abi::kProcessError) return false;
  // Only main output port 0 is copied out, one outputs[c] per channel; aux outputs are dropped. On
  // error, outputs are left untouched.
  if (!outPorts_.empty()) {
    for (std::uint32_t c = 0; c < outPorts_[0].channels; ++c) {
      const Sample* src = channelData(outPorts_[0], c);
      std::copy(src, src + frames, outputs[c]);
    }
  }
  return true;
}

bool ClapInstance::Process(const float* const* inputs, float* const* outputs, std::uint32_t frames) {
  return ProcessBlock(inputs, outputs, frames);
}

bool ClapInstance::Process(const double* const* inputs, double* const* outputs, std::uint32_t frames) {
  return ProcessBlock(inputs, outputs, frames);
}

// The plug-in's bytes are appended to the caller's sink through StreamWrite.
bool ClapInstance::SaveStateInto(MemoryStream& sink, std::string* error) {
  if (state_ == nullptr) {
    if (error) *error = "the plug-in has no state extension";
    return false;
  }
  const clap_abi::OStream stream{&sink, ClapHostCallbacks::StreamWrite};
  if (!state_->save(plugin_, &stream)) {
    if (error) *error = "the plug-in's state save failed";
    return false;
  }
  return true;
}

bool ClapInstance::SaveState(StateBlob* state, std::string* error) {
  // The option passes 1 instead of kUnlimited to MemoryStream. writeCalls records how many write
  // calls the plug-in made, and controller is emptied because a CLAP state is one blob.
  MemoryStream sink(options_.oneBytePerStreamCall ? 1 : MemoryStream::kUnlimited);
  if (!SaveStateInto(sink, error)) return false;
  state->writeCalls = sink.Calls();
  state->component = sink.TakeBytes();
  state->controller.clear();
  return true;
}

bool ClapInstance::LoadState(const StateBlob& state, std::string* error) {
  if (state_ == nullptr) {
    if (error) *error = "the plug-in has no state extension";
    return false;
  }
  // Only the component bytes are read; the read-call count is kept even when load fails.
  MemoryStream source(state.component, options_.oneBytePerStreamCall ? 1 : MemoryStream::kUnlimited);
  const clap_abi::IStream stream{&source, ClapHostCallbacks::StreamRead};
  const bool ok = state_->load(plugin_, &stream);
  lastLoadReadCalls_ = source.Calls();
  if (!ok && error) *error = "the plug-in's state load refused the state";
  return ok;
}

}  // namespace kvhost

namespace kvhost {

namespace {

// Copies the text before returning, so the c_str of a temporary string may be passed in the same
// expression.
bool Fail(std::string* error, const char* text) {
  if (error != nullptr) *error = text;
  return false;
}

}  // namespace

// The steps run in order: support check, create, scale 1.0, getSize, setParent, show. Before gui_
// is set, a getSize failure destroys the editor directly; after it is set, failures go through
// CloseEditor. The width and height come from getSize, and either out-pointer may be null.
bool ClapInstance::OpenEditor(NativeWindow parent, EditorResizeFunc resize, int* width, int* height,
                              std::string* error) {
  if (gui_ != nullptr) return Fail(error, "the editor is open already");
  const auto* gui = static_cast<const clap_abi::PluginGui*>(plugin_->getExtension(plugin_, clap_abi::kExtGui));
  if (gui == nullptr) return Fail(error, "the plug-in has no clap.gui");
  if (!gui->isApiSupported(plugin_, ClapWindowApi(), false)) {
    return Fail(error, (std::string(ClapWindowApi()) + " embedding refused").c_str());
  }
  if (!gui->create(plugin_, ClapWindowApi(), false)) return Fail(error, "gui.create failed");
  gui->setScale(plugin_, 1.0);
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  if (!gui->getSize(plugin_, &w, &h)) {
    gui->destroy(plugin_);
    return Fail(error, "gui.get_size failed");
  }
  gui_ = gui;
  editorResize_ = std::move(resize);
  const clap_abi::Window window = ClapParentWindow(parent);
  if (!gui->setParent(plugin_, &window)) {
    CloseEditor();
    return Fail(error, "gui.set_parent failed");
  }
  gui->show(plugin_);
  if (width != nullptr) *width = static_cast<int>(w);
  if (height != nullptr) *height = static_cast<int>(h);
  return true;
}

// Release calls this before deactivating and destroying the plug-in; it does nothing when no
// editor is open.
void ClapInstance::CloseEditor() {
  if (gui_ == nullptr) return;
  gui_->hide(plugin_);
  gui_->destroy(plugin_);
  gui_ = nullptr;
  editorResize_ = nullptr;
}

// Only with the editor open and a resize function given; the plug-in's size is forwarded as ints
// and reported as accepted.
bool ClapInstance::RequestResize(std::uint32_t width, std::uint32_t height) {
  if (gui_ == nullptr || !editorResize_) return false;
  editorResize_(static_cast<int>(width), static_cast<int>(height));
  return true;
}

}  // namespace kvhost
