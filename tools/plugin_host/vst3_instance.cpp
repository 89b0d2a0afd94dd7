/*
 * Wraps one VST3 plug-in class for the host: it creates and initialises the component and its edit
 * controller, lists buses and parameters, sets bus layouts and buffers on activation, runs process
 * blocks, saves and loads state, and opens the editor. Parameter edits from the component handler
 * and from SetParam go into pending_, a list guarded by the spin flag pendingBusy_. RunProcess
 * drains that list into inChanges_ at the start of each process call. The constructor must succeed
 * before any other call, Activate must come before Process, and Release tears everything down in
 * the reverse order of Create.
 */
#include "vst3_instance.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "byte_stream.h"
#include "host_platform.h"
#include "text.h"
#include "vst3_abi/speaker_arrangement.h"

namespace kvhost {

using namespace vst3_abi;

namespace {

// Each flag bit found in the table adds its name, in table order, and bits not in the table are
// ignored. For example, flags with kParamCanAutomate and kParamIsList set give {"automatable",
// "list"}.
std::vector<std::string> ParamFlagNames(std::int32_t flags) {
  static constexpr struct {
    std::int32_t bit;
    const char* name;
  } kNames[] = {{kParamCanAutomate, "automatable"}, {kParamIsReadOnly, "read-only"},
                {kParamIsWrapAround, "wrap-around"}, {kParamIsList, "list"},
                {kParamIsHidden, "hidden"},          {kParamIsProgramChange, "program-change"},
                {kParamIsBypass, "bypass"}};
  std::vector<std::string> names;
  for (const auto& n : kNames) {
    if (flags & n.bit) names.emplace_back(n.name);
  }
  return names;
}

// Only 1 and 2 channels map to an arrangement. Any other count, 0 included, gives kArrEmpty, which
// Activate then requests for bus 0.
SpeakerArrangement ArrangementFor(std::uint32_t channels) {
  return channels == 1 ? kArrMono : channels == 2 ? kArrStereo : kArrEmpty;
}

// Counts the set bits of the arrangement, taking each set bit as one channel.
std::uint32_t ChannelsOf(SpeakerArrangement arrangement) {
  return static_cast<std::uint32_t>(__builtin_popcountll(arrangement));
}

// Used in Activate's refusal message. Arrangements other than mono and stereo are shown as hex
// followed by their bit count.
std::string ArrangementName(SpeakerArrangement arrangement) {
  if (arrangement == kArrMono) return "mono";
  if (arrangement == kArrStereo) return "stereo";
  return Hex32(static_cast<std::uint32_t>(arrangement)) + " (" + std::to_string(ChannelsOf(arrangement)) + " ch)";
}

// Results outside the listed codes are printed as their number.
std::string ResultText(TResult r) {
  switch (r) {
    case kResultOk:
      return "ok";
    case kResultFalse:
      return "false";
    case kNoInterface:
      return "no interface";
    case kInvalidArgument:
      return "invalid argument";
    case kNotImplemented:
      return "not implemented";
    case kInternalError:
      return "internal error";
    case kNotInitialized:
      return "not initialised";
    case kOutOfMemory:
      return "out of memory";
    default:
      return std::to_string(r);
  }
}

}  // namespace

// handler_ routes the controller's edits into QueueChange through a lambda that captures this. If
// Create fails, Release undoes whatever was built, error_ keeps the reason, and the change lists
// are never reserved.
Vst3Instance::Vst3Instance(IPluginFactory* factory, const char* cid, ClassInfo classInfo, HostContext& context,
                           const HostOptions& options, CallbackCounters& counters)
    : class_(std::move(classInfo)),
      context_(context),
      options_(options),
      counters_(counters),
      handler_(counters, [this](ParamId id, ParamValue value) { QueueChange(id, value); }),
      frame_(context) {
  // The timing covers Create, and so includes the plug-in's Initialize calls.
  const auto start = std::chrono::steady_clock::now();
  if (!Create(factory, cid)) {
    Release();
    return;
  }
  createMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // This runs after Create because MaxParamQueues asks the controller for its parameter count.
  // Sizing the lists here, on the main thread, means Add never grows them while processing.
  inChanges_.Reserve(MaxParamQueues());
  outChanges_.Reserve(MaxParamQueues());
}

Vst3Instance::~Vst3Instance() { Release(); }

bool Vst3Instance::Create(IPluginFactory* factory, const char* cid) {
  void* object = nullptr;
  TResult r = factory->CreateInstance(cid, IComponent::kIid.data(), &object);
  if (r != kResultOk || object == nullptr) {
    error_ = "CreateInstance(IComponent) failed: " + ResultText(r);
    return false;
  }
  component_ = static_cast<IComponent*>(object);
  // Hosts reach Initialize through IPluginBase; a plug-in that does not answer it breaks them.
  IPluginBase* base = Query<IPluginBase>(component_);
  if (base == nullptr) {
    error_ = "the component does not answer IPluginBase";
    component_->Release();
    component_ = nullptr;
    return false;
  }
  // The host context goes to the plug-in as its FUnknown.
  r = base->Initialize(context_.AsUnknown());
  // This drops only the reference taken by Query; component_ keeps its own reference.
  base->Release();
  if (r != kResultOk) {
    error_ = "IComponent::initialize failed: " + ResultText(r);
    component_->Release();  // no Terminate after a failed Initialize
    component_ = nullptr;
    return false;
  }
  // When the component itself answers IEditController, controller_ is a second reference to the
  // same object. That is why Release terminates it only once.
  controller_ = Query<IEditController>(component_);
  singleComponent_ = controller_ != nullptr;
  // For a separate controller, a missing class id or a failed CreateInstance leaves controller_
  // null without an error. A failed controller Initialize does return false, but component_ stays
  // set so that the constructor's Release still terminates it.
  if (!singleComponent_) {
    char controllerCid[16] = {};
    if (component_->GetControllerClassId(controllerCid) == kResultOk) {
      void* controllerObject = nullptr;
      if (factory->CreateInstance(controllerCid, IEditController::kIid.data(), &controllerObject) == kResultOk &&
          controllerObject != nullptr) {
        controller_ = static_cast<IEditController*>(controllerObject);
        r = controller_->Initialize(context_.AsUnknown());
        if (r != kResultOk) {
          controller_->Release();
          controller_ = nullptr;
          error_ = "IEditController::initialize failed: " + ResultText(r);
          return false;
        }
        // Each connection point is kept once queried, even when the other side does not answer.
        // The two are connected both ways only when both exist, and Release gives back each
        // reference it holds.
        componentConnection_ = Query<IConnectionPoint>(component_);
        controllerConnection_ = Query<IConnectionPoint>(controller_);
        if (componentConnection_ != nullptr && controllerConnection_ != nullptr) {
          componentConnection_->Connect(controllerConnection_);
          controllerConnection_->Connect(componentConnection_);
        }
      }
    }
  }
  // On failure component_ and controller_ remain, so the constructor's Release cleans them up.
  processor_ = Query<IAudioProcessor>(component_);
  if (processor_ == nullptr) {
    error_ = "the component does not answer IAudioProcessor";
    return false;
  }
  if (controller_ != nullptr) {
    // The same MemoryStream is first written by GetState and then rewound with Seek(0), so that
    // the second HostStream reads it from byte 0.
    controller_->SetComponentHandler(&handler_);
    // Let the controller follow the component's state, as hosts do after creation.
    MemoryStream bytes;
    HostStream out(bytes);
    if (component_->GetState(&out) == kResultOk) {
      bytes.Seek(0);
      HostStream in(bytes);
      controller_->SetComponentState(&in);
    }
  }
  return true;
}

// The guard makes a second call do nothing, which is what happens in the destructor after a failed
// constructor. The order is: editor closed, processing stopped, handler detached, connections
// disconnected both ways and released, separate controller terminated, processor reference
// released, and the component terminated and released last.
void Vst3Instance::Release() {
  if (component_ == nullptr) return;
  CloseEditor();
  Deactivate();
  if (controller_ != nullptr) controller_->SetComponentHandler(nullptr);
  if (componentConnection_ != nullptr && controllerConnection_ != nullptr) {
    componentConnection_->Disconnect(controllerConnection_);
    controllerConnection_->Disconnect(componentConnection_);
  }
  if (componentConnection_ != nullptr) componentConnection_->Release();
  if (controllerConnection_ != nullptr) controllerConnection_->Release();
  componentConnection_ = controllerConnection_ = nullptr;
  if (controller_ != nullptr) {
    // One object is terminated once.
    if (!singleComponent_) controller_->Terminate();
    controller_->Release();
    controller_ = nullptr;
  }
  if (processor_ != nullptr) processor_->Release();
  processor_ = nullptr;
  component_->Terminate();
  component_->Release();
  component_ = nullptr;
}

// A negative parameter count counts as 0, and 16 spare queues are added. For example, 40
// parameters give 56 queues.
std::size_t Vst3Instance::MaxParamQueues() {
  const std::int32_t count = controller_ != nullptr ? controller_->GetParameterCount() : 0;
  return static_cast<std::size_t>(std::max(count, 0)) + 16;
}

// The spin flag guards pending_ between producers (the handler and SetParam) and RunProcess, which
// drains the list under the same flag.
void Vst3Instance::QueueChange(ParamId id, ParamValue value) {
  while (pendingBusy_.test_and_set(std::memory_order_acquire)) {
  }
  pending_.push_back(PendingChange{id, value});
  pendingBusy_.clear(std::memory_order_release);
}

// Order of the result: audio inputs, audio outputs, event inputs, event outputs. Indices whose
// GetBusInfo fails are skipped, and a negative channel count becomes 0. The type reads, for
// example, "audio main" or "event aux".
std::vector<BusInfo> Vst3Instance::Buses() {
  std::vector<BusInfo> buses;
  for (const MediaType media : {kAudio, kEvent}) {
    for (const BusDirection dir : {kInput, kOutput}) {
      const std::int32_t count = component_->GetBusCount(media, dir);
      for (std::int32_t i = 0; i < count; ++i) {
        vst3_abi::BusInfo info{};
        if (component_->GetBusInfo(media, dir, i, info) != kResultOk) continue;
        BusInfo bus;
        bus.name = Utf16ToUtf8(info.name, 128);
        bus.isInput = dir == kInput;
        bus.channels = static_cast<std::uint32_t>(std::max(info.channelCount, 0));
        bus.type = std::string(media == kAudio ? "audio " : "event ") + (info.busType == kMain ? "main" : "aux");
        bus.flags = info.flags;
        buses.push_back(bus);
      }
    }
  }
  return buses;
}

// Min and max are the plain values of normalized 0 and 1. value and text come from the
// controller's current normalized value. text stays empty when the string conversion fails, and
// indices whose info fails are skipped.
std::vector<ParamInfo> Vst3Instance::Params() {
  std::vector<ParamInfo> out;
  if (controller_ == nullptr) return out;
  const std::int32_t count = controller_->GetParameterCount();
  for (std::int32_t i = 0; i < count; ++i) {
    ParameterInfo info{};
    if (controller_->GetParameterInfo(i, info) != kResultOk) continue;
    ParamInfo p;
    p.id = info.id;
    p.name = Utf16ToUtf8(info.title, 128);
    p.shortName = Utf16ToUtf8(info.shortTitle, 128);
    p.units = Utf16ToUtf8(info.units, 128);
    p.stepCount = info.stepCount;
    p.flags = static_cast<std::uint32_t>(info.flags);
    p.flagNames = ParamFlagNames(info.flags);
    p.isReadOnly = (info.flags & kParamIsReadOnly) != 0;
    p.minValue = controller_->NormalizedParamToPlain(info.id, 0.0);
    p.maxValue = controller_->NormalizedParamToPlain(info.id, 1.0);
    p.defaultValue = controller_->NormalizedParamToPlain(info.id, info.defaultNormalizedValue);
    p.normalized = controller_->GetParamNormalized(info.id);
    p.value = controller_->NormalizedParamToPlain(info.id, p.normalized);
    String128 text = {};
    if (controller_->GetParamStringByValue(info.id, p.normalized, text) == kResultOk) p.text = Utf16ToUtf8(text, 128);
    out.push_back(std::move(p));
  }
  return out;
}

// The id is checked by a linear search over every parameter's info. A plain value is converted by
// the controller and the result is clamped, so a normalized 1.3 becomes 1.0. The controller is
// updated at once, while the processor gets the change through pending_.
bool Vst3Instance::SetParam(std::uint32_t id, double value, ValueKind kind, std::string* error) {
  if (controller_ == nullptr) {
    if (error) *error = "the plug-in has no edit controller";
    return false;
  }
  bool found = false;
  const std::int32_t count = controller_->GetParameterCount();
  for (std::int32_t i = 0; i < count && !found; ++i) {
    ParameterInfo info{};
    found = controller_->GetParameterInfo(i, info) == kResultOk && info.id == id;
  }
  if (!found) {
    if (error) *error = "no parameter with id " + std::to_string(id);
    return false;
  }
  double normalized = kind == ValueKind::kPlain ? controller_->PlainParamToNormalized(id, value) : value;
  normalized = std::clamp(normalized, 0.0, 1.0);
  controller_->SetParamNormalized(id, normalized);
  QueueChange(id, normalized);
  return true;
}

// When inactive, queued changes stay in pending_ until the first block after Activate. When
// active, a zero-sample call without audio buffers delivers them.
bool Vst3Instance::Flush(std::string* error) {
  if (!active_) return true;  // delivered with the first block after activation
  if (!RunProcess(0, false)) {
    if (error) *error = "process (parameter flush) failed";
    return false;
  }
  return true;
}

// Only kResultTrue counts as support.
bool Vst3Instance::SupportsSampleSize(SampleSize size) {
  return processor_->CanProcessSampleSize(size == SampleSize::k64 ? kSample64 : kSample32) == kResultTrue;
}

// The current arrangements of every audio bus are read, only bus 0 of each direction is replaced,
// all are set, and bus 0 is read back. A mismatch fails. For example, asking 1-1 of a plug-in that
// stays stereo gives "the plug-in refused 1-1; it keeps stereo in, stereo out".
bool Vst3Instance::Activate(double sampleRate, std::uint32_t maxFrames, Layout layout, SampleSize size,
                            std::string* error) {
  if (active_) Deactivate();
  const std::int32_t numIns = component_->GetBusCount(kAudio, kInput);
  const std::int32_t numOuts = component_->GetBusCount(kAudio, kOutput);
  std::vector<SpeakerArrangement> ins(static_cast<std::size_t>(std::max(numIns, 0)));
  std::vector<SpeakerArrangement> outs(static_cast<std::size_t>(std::max(numOuts, 0)));
  for (std::int32_t i = 0; i < numIns; ++i) processor_->GetBusArrangement(kInput, i, ins[static_cast<std::size_t>(i)]);
  for (std::int32_t i = 0; i < numOuts; ++i) {
    processor_->GetBusArrangement(kOutput, i, outs[static_cast<std::size_t>(i)]);
  }
  const SpeakerArrangement wantIn = ArrangementFor(layout.inputs);
  const SpeakerArrangement wantOut = ArrangementFor(layout.outputs);
  if (!ins.empty()) ins[0] = wantIn;
  if (!outs.empty()) outs[0] = wantOut;
  // The result of this call is not checked; the read-back below decides.
  processor_->SetBusArrangements(ins.data(), numIns, outs.data(), numOuts);
  SpeakerArrangement gotIn = kArrEmpty;
  SpeakerArrangement gotOut = kArrEmpty;
  if (numIns > 0) processor_->GetBusArrangement(kInput, 0, gotIn);
  if (numOuts > 0) processor_->GetBusArrangement(kOutput, 0, gotOut);
  if (gotIn != wantIn || gotOut != wantOut) {
    if (error) {
      *error = "the plug-in refused " + std::to_string(layout.inputs) + "-" + std::to_string(layout.outputs) +
               "; it keeps " + ArrangementName(gotIn) + " in, " + ArrangementName(gotOut) + " out";
    }
    return false;
  }
  const std::int32_t symbolic = size == SampleSize::k64 ? kSample64 : kSample32;
  if (processor_->CanProcessSampleSize(symbolic) != kResultTrue) {
    if (error) *error = std::string("the plug-in cannot process ") + (size == SampleSize::k64 ? "64" : "32") + "-bit";
    return false;
  }
  // assign starts every Bus fresh, so the pointer lists below are filled from empty. Channel
  // counts come from GetBusInfo after the arrangement was set. Each channel gets maxFrames samples
  // of the chosen size only.
  auto makeBuses = [&](BusDirection dir, std::int32_t count, std::vector<Bus>* buses,
                       std::vector<AudioBusBuffers>* buffers) {
    buses->assign(static_cast<std::size_t>(std::max(count, 0)), Bus{});
    buffers->assign(buses->size(), AudioBusBuffers{});
    for (std::int32_t i = 0; i < count; ++i) {
      vst3_abi::BusInfo info{};
      component_->GetBusInfo(kAudio, dir, i, info);
      // Bus 0 is always activated; any other bus is activated only when flagged default-active.
      if (i == 0 || (info.flags & kBusDefaultActive)) component_->ActivateBus(kAudio, dir, i, 1);
      Bus& bus = (*buses)[static_cast<std::size_t>(i)];
      bus.channels = std::max(info.channelCount, 0);
      const auto channels = static_cast<std::size_t>(bus.channels);
      // Only the sample size the host processes in, as a DAW keeps its buffers.
      bus.data32.assign(size == SampleSize::k32 ? channels : 0, std::vector<float>(maxFrames, 0.0f));
      bus.data64.assign(size == SampleSize::k64 ? channels : 0, std::vector<double>(maxFrames, 0.0));
      // The pointers point into the data vectors. They are taken after those vectors reach their
      // final size, and the vectors must not be resized while the plug-in uses these buffers.
      for (auto& c : bus.data32) bus.pointers32.push_back(c.data());
      for (auto& c : bus.data64) bus.pointers64.push_back(c.data());
      auto& buffer = (*buffers)[static_cast<std::size_t>(i)];
      buffer.numChannels = bus.channels;
      buffer.silenceFlags = 0;
      if (size == SampleSize::k64) {
        buffer.channelBuffers64 = bus.pointers64.data();
      } else {
        buffer.channelBuffers32 = bus.pointers32.data();
      }
    }
  };
  makeBuses(kInput, numIns, &inBuses_, &inBuffers_);
  makeBuses(kOutput, numOuts, &outBuses_, &outBuffers_);

  // The timing covers SetupProcessing through SetProcessing. A failure after SetupProcessing or
  // SetActive returns with active_ still false.
  ProcessSetup setup{};
  setup.processMode = kRealtime;
  setup.symbolicSampleSize = symbolic;
  setup.maxSamplesPerBlock = static_cast<std::int32_t>(maxFrames);
  setup.sampleRate = sampleRate;
  const auto start = std::chrono::steady_clock::now();
  TResult r = processor_->SetupProcessing(setup);
  if (r != kResultOk) {
    if (error) *error = "setupProcessing failed: " + ResultText(r);
    return false;
  }
  r = component_->SetActive(1);
  if (r != kResultOk) {
    if (error) *error = "setActive(true) failed: " + ResultText(r);
    return false;
  }
  processor_->SetProcessing(1);  // hosts ignore its result: some plug-ins answer "not implemented"
  activateMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  active_ = true;
  sampleSize_ = size;
  maxFrames_ = maxFrames;
  sampleRate_ = sampleRate;
  // Each activation restarts the transport at sample 0.
  projectTime_ = 0;
  // The extra 1024 slots of capacity are reserved under the same flag QueueChange uses.
  while (pendingBusy_.test_and_set(std::memory_order_acquire)) {
  }
  pending_.reserve(pending_.size() + 1024);
  pendingBusy_.clear(std::memory_order_release);
  return true;
}

// Processing is switched off before the component goes inactive. When already inactive this does
// nothing, so Activate and Release can call it unconditionally.
void Vst3Instance::Deactivate() {
  if (!active_) return;
  processor_->SetProcessing(0);
  component_->SetActive(0);
  active_ = false;
}

std::uint32_t Vst3Instance::LatencySamples() { return processor_->GetLatencySamples(); }

// Every pending change goes in at sample offset 0, and repeats of one id share that id's queue.
// For example, two edits of id 5 and one of id 7 give two queues, with two points for id 5. Add's
// false return is not checked.
bool Vst3Instance::RunProcess(std::int32_t numSamples, bool withAudio) {
  inChanges_.Clear();
  while (pendingBusy_.test_and_set(std::memory_order_acquire)) {
  }
  for (const auto& change : pending_) inChanges_.Add(change.id, 0, change.value);
  pending_.clear();
  pendingBusy_.clear(std::memory_order_release);
  outChanges_.Clear();

  // The transport is fixed: playing, 120 BPM, 4/4. At 120 BPM a second is two quarter notes, so
  // 48000 samples at 48 kHz give projectTimeMusic 2.0.
  processContext_.state = kCtxPlaying | kCtxTempoValid | kCtxTimeSigValid | kCtxContTimeValid |
                          kCtxProjectTimeMusicValid;
  processContext_.sampleRate = sampleRate_;
  processContext_.projectTimeSamples = projectTime_;
  processContext_.continousTimeSamples = projectTime_;
  processContext_.tempo = 120.0;
  processContext_.projectTimeMusic = static_cast<double>(projectTime_) / sampleRate_ * 2.0;
  processContext_.timeSigNumerator = 4;
  processContext_.timeSigDenominator = 4;

  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = sampleSize_ == SampleSize::k64 ? kSample64 : kSample32;
  data.numSamples = numSamples;
  // Without audio, numInputs and numOutputs stay 0 and the bus pointers stay null; Flush uses
  // this.
  if (withAudio) {
    data.numInputs = static_cast<std::int32_t>(inBuffers_.size());
    data.numOutputs = static_cast<std::int32_t>(outBuffers_.size());
    data.inputs = inBuffers_.empty() ? nullptr : inBuffers_.data();
    data.outputs = outBuffers_.empty() ? nullptr : outBuffers_.data();
  }
  data.inputParameterChanges = &inChanges_;
  data.outputParameterChanges = &outChanges_;
  data.inputEvents = &inEvents_;
  data.outputEvents = &outEvents_;
  data.processContext = &processContext_;
  const TResult r = processor_->Process(data);
  // Time advances even when Process fails. A zero-sample flush leaves it unchanged.
  projectTime_ += numSamples;
  // This adds the number of queues the plug-in wrote, not the number of points.
  counters_.outputParamValues += static_cast<std::uint64_t>(outChanges_.GetParameterCount());
  return r == kResultOk;
}

// The call is refused when inactive, when frames is 0 or above the activated maxFrames_, or when
// Sample does not match the activated size. Host input fills only input bus 0, and null inputs
// leave it silent. Only output bus 0 is copied out, so outputs needs that bus's channel count.
template <typename Sample>
bool Vst3Instance::ProcessBlock(const Sample* const* inputs, Sample* const* outputs, std::uint32_t frames) {
  constexpr bool kIs64 = sizeof(Sample) == sizeof(double);
  if (!active_ || frames == 0 || frames > maxFrames_ || (sampleSize_ == SampleSize::k64) != kIs64) return false;
  auto channelData = [](Bus& bus, std::size_t c) -> Sample* {
    if constexpr (kIs64) {
      return bus.data64[c].data();
    } else {
      return bus.data32[c].data();
    }
  };
  for (std::size_t b = 0; b < inBuses_.size(); ++b) {
    std::uint64_t silent = 0;
    // silenceFlags is 64 bits wide, so only channels 0 to 63 can be marked.
    for (std::size_t c = 0; c < static_cast<std::size_t>(inBuses_[b].channels); ++c) {
      Sample* dst = channelData(inBuses_[b], c);
      if (b == 0 && inputs != nullptr) {
        std::copy(inputs[c], inputs[c] + frames, dst);
      } else {
        std::fill(dst, dst + frames, Sample{0});
      }
      // As DAWs do: a channel of zeros is marked silent, so the plug-in may skip it.
      if (c < 64 && std::all_of(dst, dst + frames, [](Sample s) { return s == Sample{0}; })) silent |= 1ull << c;
    }
    inBuffers_[b].silenceFlags = silent;
  }
  // The output flags are reset each block, so the value read after Process is what the plug-in set
  // for this block.
  for (auto& buffer : outBuffers_) buffer.silenceFlags = 0;
  if (!RunProcess(static_cast<std::int32_t>(frames), true)) return false;
  // Only output bus 0's silence flags are kept.
  lastOutputSilence_ = outBuffers_.empty() ? 0 : outBuffers_[0].silenceFlags;
  if (!outBuses_.empty()) {
    for (std::size_t c = 0; c < static_cast<std::size_t>(outBuses_[0].channels); ++c) {
      const Sample* src = channelData(outBuses_[0], c);
      std::copy(src, src + frames, outputs[c]);
    }
  }
  return true;
}

// The Sample type selects the template; the size check inside rejects the overload that Activate
// did not choose.
bool Vst3Instance::Process(const float* const* inputs, float* const* outputs, std::uint32_t frames) {
  return ProcessBlock(inputs, outputs, frames);
}

bool Vst3Instance::Process(const double* const* inputs, double* const* outputs, std::uint32_t frames) {
  return ProcessBlock(inputs, outputs, frames);
}

// Only component state is written, appending to the caller's stream.
bool Vst3Instance::SaveStateInto(MemoryStream& sink, std::string* error) {
  HostStream componentStream(sink);
  const TResult r = component_->GetState(&componentStream);
  if (r != kResultOk) {
    if (error) *error = "IComponent::getState failed: " + ResultText(r);
    return false;
  }
  return true;
}

// The limit is handed to both MemoryStreams and is 1 under oneBytePerStreamCall. Controller state
// is optional: if it fails, state->controller stays empty and the call still returns true.
bool Vst3Instance::SaveState(StateBlob* state, std::string* error) {
  const std::size_t limit = options_.oneBytePerStreamCall ? 1 : MemoryStream::kUnlimited;
  MemoryStream componentBytes(limit);
  if (!SaveStateInto(componentBytes, error)) return false;
  state->writeCalls = componentBytes.Calls();
  state->component = componentBytes.TakeBytes();
  state->controller.clear();
  if (controller_ != nullptr) {
    MemoryStream controllerBytes(limit);
    HostStream controllerStream(controllerBytes);
    if (controller_->GetControllerState(&controllerStream) == kResultOk) state->controller = controllerBytes.TakeBytes();
  }
  return true;
}

// The read-call count is recorded even when the state is refused. The controller then gets the
// component bytes again through a new stream starting at 0, followed by its own state if any. The
// results of those two calls are not checked.
bool Vst3Instance::LoadState(const StateBlob& state, std::string* error) {
  const std::size_t limit = options_.oneBytePerStreamCall ? 1 : MemoryStream::kUnlimited;
  MemoryStream componentBytes(state.component, limit);
  HostStream componentStream(componentBytes);
  const TResult r = component_->SetState(&componentStream);
  lastLoadReadCalls_ = componentBytes.Calls();
  if (r != kResultOk) {
    if (error) *error = "IComponent::setState refused the state: " + ResultText(r);
    return false;
  }
  if (controller_ != nullptr) {
    MemoryStream again(state.component, limit);
    HostStream againStream(again);
    controller_->SetComponentState(&againStream);
    if (!state.controller.empty()) {
      MemoryStream controllerBytes(state.controller, limit);
      HostStream controllerStream(controllerBytes);
      controller_->SetControllerState(&controllerStream);
    }
  }
  return true;
}

// Steps in order: create the view, get its size, check the platform type, set the frame, attach.
// Each failure releases the view, and after SetFrame the failure also undoes the frame.
bool Vst3Instance::OpenEditor(NativeWindow parent, EditorResizeFunc resize, int* width, int* height,
                              std::string* error) {
  auto fail = [error](const char* text) {
    if (error != nullptr) *error = text;
    return false;
  };
  if (view_ != nullptr) return fail("the editor is open already");
  if (controller_ == nullptr) return fail("no edit controller");
  IPlugView* view = controller_->CreateView("editor");
  if (view == nullptr) return fail("the plug-in has no editor view");
  ViewRect rect{};
  if (view->GetSize(&rect) != kResultTrue) {
    view->Release();
    return fail("IPlugView::getSize failed");
  }
  if (view->IsPlatformTypeSupported(Vst3PlatformType()) != kResultTrue) {
    view->Release();
    if (error != nullptr) *error = std::string(Vst3PlatformType()) + " refused";
    return false;
  }
  frame_.SetResizeFunc(std::move(resize));
  view->SetFrame(&frame_);
  // The parent's window id (X11) or handle (HWND) is passed as the pointer's value.
  if (view->Attached(reinterpret_cast<void*>(parent), Vst3PlatformType()) != kResultTrue) {
    view->SetFrame(nullptr);
    view->Release();
    frame_.SetResizeFunc(nullptr);
    return fail("IPlugView::attached failed");
  }
  view_ = view;
  // The size is read again after attaching, and this second result is reported. For example, a
  // rect {0, 0, 800, 600} gives 800 by 600.
  view->GetSize(&rect);
  if (width != nullptr) *width = rect.right - rect.left;
  if (height != nullptr) *height = rect.bottom - rect.top;
  return true;
}

// The frame is detached before Removed and Release. Clearing the resize function stops the frame
// from calling into the host window afterwards.
void Vst3Instance::CloseEditor() {
  if (view_ == nullptr) return;
  view_->SetFrame(nullptr);
  view_->Removed();
  view_->Release();
  view_ = nullptr;
  frame_.SetResizeFunc(nullptr);
}

}  // namespace kvhost
