// A tiny CLAP plug-in that exercises what the host library offers: host name, timer-support, state streams that may
// move one byte per call, parameter events, 32- and 64-bit audio. Built only for the host library's tests.
//
// Parameters: 1 "Gain" (0 .. 2, default 1), 2 "Ticks" (read-only: timer calls seen), 3 "Host" (read-only: its text is
// the host's name). State: "KVPR", then the gain as 8 little-endian bytes of a double.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "clap_abi/entry.h"
#include "clap_abi/ext/audio_ports.h"
#include "clap_abi/ext/params.h"
#include "clap_abi/ext/state.h"
#include "clap_abi/ext/timer_support.h"
#include "clap_abi/host.h"
#include "clap_abi/plugin.h"
#include "clap_abi/plugin_factory.h"
#include "clap_abi/process.h"

namespace {

using namespace clap_abi;

// These ids are the ones ParamsInfo reports. kHost's value is always 0, because only its text
// carries information.
constexpr Id kGain = 1;
constexpr Id kTicks = 2;
constexpr Id kHost = 3;
// StateSave writes this header before the gain bytes, and StateLoad requires it.
constexpr char kMagic[4] = {'K', 'V', 'P', 'R'};

// FactoryCreate allocates one Probe per instance and Destroy deletes it. plugin.pluginData points
// back to the Probe, which is how Self recovers it from the Plugin pointer the host passes in.
struct Probe {
  Plugin plugin{};
  const Host* host = nullptr;
  const HostTimerSupport* timers = nullptr;
  // timerId stays kInvalidId unless Init registers a timer, and Destroy unregisters only when it
  // holds a real id.
  Id timerId = kInvalidId;
  double gain = 1.0;
  // ticks is atomic, so ParamsValue can read it while OnTimer increments it.
  std::atomic<std::uint32_t> ticks{0};
};

Probe* Self(const Plugin* p) { return static_cast<Probe*>(p->pluginData); }

// Only core-space param-value events for kGain change state; every other event is skipped. A null
// event list is allowed.
void ApplyEvents(Probe* self, const InputEvents* in) {
  if (in == nullptr) return;
  for (std::uint32_t i = 0; i < in->size(in); ++i) {
    const EventHeader* h = in->get(in, i);
    if (h->spaceId != kCoreEventSpaceId || h->type != kEventParamValue) continue;
    // Once the type is kEventParamValue, the header is read as the start of an EventParamValue.
    const auto* e = reinterpret_cast<const EventParamValue*>(h);
    if (e->paramId == kGain) self->gain = e->value;
  }
}

// --- extensions ---

std::uint32_t PortsCount(const Plugin*, bool) { return 1; }
// The probe has one main stereo port in each direction, with input id 10 and output id 20. It
// advertises 64-bit support, so the host may hand it data64 buffers.
bool PortsGet(const Plugin*, std::uint32_t index, bool isInput, AudioPortInfo* info) {
  if (index != 0) return false;
  *info = AudioPortInfo{};
  info->id = isInput ? 10 : 20;
  std::snprintf(info->name, sizeof info->name, "%s", isInput ? "In" : "Out");
  info->flags = kAudioPortIsMain | kAudioPortSupports64Bits;
  info->channelCount = 2;
  info->portType = kPortStereo;
  info->inPlacePair = kInvalidId;
  return true;
}
constexpr PluginAudioPorts kPorts{PortsCount, PortsGet};

std::uint32_t ParamsCount(const Plugin*) { return 3; }
bool ParamsInfo(const Plugin*, std::uint32_t index, ParamInfo* info) {
  // Indices 0 to 2 are valid. Index 0 is Gain (automatable, 0 to 2, default 1); the other two are
  // read-only with a maximum of 1e9.
  if (index > 2) return false;
  *info = ParamInfo{};
  const Id ids[] = {kGain, kTicks, kHost};
  const char* names[] = {"Gain", "Ticks", "Host"};
  info->id = ids[index];
  std::snprintf(info->name, sizeof info->name, "%s", names[index]);
  info->flags = index == 0 ? kParamIsAutomatable : kParamIsReadonly;
  info->maxValue = index == 0 ? 2.0 : 1e9;
  info->defaultValue = index == 0 ? 1.0 : 0.0;
  return true;
}
bool ParamsValue(const Plugin* p, Id id, double* out) {
  if (id == kGain) *out = Self(p)->gain;
  else if (id == kTicks) *out = Self(p)->ticks.load();
  else if (id == kHost) *out = 0;
  else return false;
  return true;
}
bool ParamsToText(const Plugin* p, Id id, double value, char* out, std::uint32_t capacity) {
  if (id == kHost) {
    std::snprintf(out, capacity, "%s", Self(p)->host->name);
  } else if (id == kGain || id == kTicks) {
    // Gain is shown as a truncated percentage (1.25 gives "125"), and Ticks as a whole count.
    std::snprintf(out, capacity, "%d", static_cast<int>(value * (id == kGain ? 100 : 1)));
  } else {
    return false;
  }
  return true;
}
// Text input is refused for every parameter.
bool ParamsFromText(const Plugin*, Id, const char*, double*) { return false; }
// Flush applies events outside processing, in the same way ProcessBlock applies them.
void ParamsFlush(const Plugin* p, const InputEvents* in, const OutputEvents*) { ApplyEvents(Self(p), in); }
constexpr PluginParams kParams{ParamsCount, ParamsInfo, ParamsValue, ParamsToText, ParamsFromText, ParamsFlush};

// Both loops accept any short count the host's stream gives.
bool StateSave(const Plugin* p, const OStream* stream) {
  // The 12 bytes are the 4 magic bytes followed by the double's 8 bytes as they lie in memory.
  unsigned char bytes[12];
  std::memcpy(bytes, kMagic, 4);
  std::memcpy(bytes + 4, &Self(p)->gain, 8);
  std::size_t done = 0;
  while (done < sizeof bytes) {
    // A stream limited to one byte per call needs 12 calls here. A zero or negative count fails
    // the save.
    const std::int64_t n = stream->write(stream, bytes + done, sizeof bytes - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}
bool StateLoad(const Plugin* p, const IStream* stream) {
  unsigned char bytes[12];
  std::size_t done = 0;
  while (done < sizeof bytes) {
    const std::int64_t n = stream->read(stream, bytes + done, sizeof bytes - done);
    if (n <= 0) return false;  // cut short or an error: keep the current state
    done += static_cast<std::size_t>(n);
  }
  // The magic is checked only after all 12 bytes have arrived, so gain changes only when both the
  // read and the check succeed.
  if (std::memcmp(bytes, kMagic, 4) != 0) return false;
  std::memcpy(&Self(p)->gain, bytes + 4, 8);
  return true;
}
constexpr PluginState kState{StateSave, StateLoad};

void OnTimer(const Plugin* p, Id) { ++Self(p)->ticks; }
constexpr PluginTimerSupport kTimer{OnTimer};

// --- plug-in ---

bool Init(const Plugin* p) {
  Probe* self = Self(p);
  // Timer support is optional. Without it no timer is registered and Ticks stays 0.
  self->timers = static_cast<const HostTimerSupport*>(self->host->getExtension(self->host, kExtTimerSupport));
  // Asks for a 20 ms timer and stores the id the host returns; the call's result is not checked.
  if (self->timers != nullptr) self->timers->registerTimer(self->host, 20, &self->timerId);
  return true;
}
void Destroy(const Plugin* p) {
  Probe* self = Self(p);
  // The timer is unregistered before the delete, so that the host stops calling OnTimer on this
  // Probe.
  if (self->timers != nullptr && self->timerId != kInvalidId) self->timers->unregisterTimer(self->host, self->timerId);
  delete self;
}
bool Activate(const Plugin*, double, std::uint32_t, std::uint32_t) { return true; }
void Deactivate(const Plugin*) {}
bool StartProcessing(const Plugin*) { return true; }
void StopProcessing(const Plugin*) {}
void Reset(const Plugin*) {}

template <typename Sample>
void Scale(Sample** in, Sample** out, std::uint32_t channels, std::uint32_t frames, double gain) {
  for (std::uint32_t c = 0; c < channels; ++c) {
    for (std::uint32_t i = 0; i < frames; ++i) out[c][i] = static_cast<Sample>(in[c][i] * gain);
  }
}

// Events are applied before scaling, so a gain change covers the whole block rather than starting
// at the event's frame. The output's channel count is used for the input buffers too.
ProcessStatus ProcessBlock(const Plugin* p, const Process* process) {
  Probe* self = Self(p);
  ApplyEvents(self, process->inEvents);
  const AudioBuffer& in = process->audioInputs[0];
  AudioBuffer& out = process->audioOutputs[0];
  // If the host supplied 64-bit output buffers, the block takes the double path; otherwise it
  // takes the float path.
  if (out.data64 != nullptr) {
    Scale(in.data64, out.data64, out.channelCount, process->framesCount, self->gain);
  } else {
    Scale(in.data32, out.data32, out.channelCount, process->framesCount, self->gain);
  }
  return kProcessContinue;
}

// Ids are compared as text, so any string equal to a known extension name matches.
const void* GetExtension(const Plugin*, const char* id) {
  const std::string name(id);
  if (name == kExtAudioPorts) return &kPorts;
  if (name == kExtParams) return &kParams;
  if (name == kExtState) return &kState;
  if (name == kExtTimerSupport) return &kTimer;
  return nullptr;
}
void OnMainThread(const Plugin*) {}

const char* const kFeatures[] = {kFeatureAudioEffect, kFeatureUtility, kFeatureStereo, nullptr};
const PluginDescriptor kDescriptor{kVersion, "org.kv.probe", "KV Probe", "KV", "", "", "", "0.1.0",
                                   "Exercises the host library", kFeatures};

std::uint32_t FactoryCount(const PluginFactory*) { return 1; }
const PluginDescriptor* FactoryDescriptor(const PluginFactory*, std::uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}
// Only the probe's own id creates an instance; a null or unknown id returns nullptr.
const Plugin* FactoryCreate(const PluginFactory*, const Host* host, const char* id) {
  if (id == nullptr || std::strcmp(id, kDescriptor.id) != 0) return nullptr;
  auto* self = new Probe();
  self->host = host;
  self->plugin = Plugin{&kDescriptor, self,         Init,         Destroy,      Activate,    Deactivate,
                        StartProcessing, StopProcessing, Reset, ProcessBlock, GetExtension, OnMainThread};
  return &self->plugin;
}
constexpr PluginFactory kFactory{FactoryCount, FactoryDescriptor, FactoryCreate};

bool EntryInit(const char*) { return true; }
void EntryDeinit() {}
// Only the plug-in factory id is answered; any other id gives nullptr.
const void* EntryFactory(const char* id) { return std::strcmp(id, kPluginFactoryId) == 0 ? &kFactory : nullptr; }

}  // namespace

// clap_entry is the exported symbol a CLAP host looks up to reach EntryFactory and the rest.
extern "C" CLAP_ABI_EXPORT const clap_abi::PluginEntry clap_entry{clap_abi::kVersion, EntryInit, EntryDeinit,
                                                                  EntryFactory};
