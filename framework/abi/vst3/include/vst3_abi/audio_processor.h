// The audio side of the component: arrangements, processing setup and the process() call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vst3_abi/event_list.h"
#include "vst3_abi/funknown.h"
#include "vst3_abi/parameter_changes.h"
#include "vst3_abi/process_context.h"

namespace vst3_abi {

inline constexpr std::int32_t kSample32 = 0;
inline constexpr std::int32_t kSample64 = 1;

inline constexpr std::int32_t kRealtime = 0;
inline constexpr std::int32_t kPrefetch = 1;
inline constexpr std::int32_t kOffline = 2;

inline constexpr std::uint32_t kNoTail = 0;
inline constexpr std::uint32_t kInfiniteTail = 0xFFFFFFFFu;

struct ProcessSetup {
  std::int32_t processMode;
  std::int32_t symbolicSampleSize;  // kSample32 / kSample64
  std::int32_t maxSamplesPerBlock;
  SampleRate sampleRate;
};
static_assert(sizeof(ProcessSetup) == 24 && alignof(ProcessSetup) == 8);
static_assert(offsetof(ProcessSetup, symbolicSampleSize) == 4 && offsetof(ProcessSetup, maxSamplesPerBlock) == 8 &&
              offsetof(ProcessSetup, sampleRate) == 16);

// One bus's channels. Which pointer member is valid follows ProcessData::symbolicSampleSize. Inputs and outputs may
// share memory (in-place).
struct AudioBusBuffers {
  std::int32_t numChannels;    // may be 0 on a parameter flush
  std::uint64_t silenceFlags;  // bit n: channel n is all zero (inputs: set by the host; outputs: by the plug-in)
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};
static_assert(sizeof(AudioBusBuffers) == 24 && alignof(AudioBusBuffers) == 8);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8 && offsetof(AudioBusBuffers, channelBuffers32) == 16);

// Everything a process() call gets. numSamples may be 0 and inputs / outputs nullptr: a parameter flush.
struct ProcessData {
  std::int32_t processMode;
  std::int32_t symbolicSampleSize;
  std::int32_t numSamples;
  std::int32_t numInputs;
  std::int32_t numOutputs;
  AudioBusBuffers* inputs;   // may be nullptr
  AudioBusBuffers* outputs;  // may be nullptr
  IParameterChanges* inputParameterChanges;   // may be nullptr
  IParameterChanges* outputParameterChanges;  // may be nullptr
  IEventList* inputEvents;                    // may be nullptr
  IEventList* outputEvents;                   // may be nullptr
  ProcessContext* processContext;             // may be nullptr
};
static_assert(sizeof(ProcessData) == 80 && alignof(ProcessData) == 8);
static_assert(offsetof(ProcessData, symbolicSampleSize) == 4 && offsetof(ProcessData, numSamples) == 8 &&
              offsetof(ProcessData, numInputs) == 12 && offsetof(ProcessData, numOutputs) == 16 &&
              offsetof(ProcessData, inputs) == 24 && offsetof(ProcessData, outputs) == 32 &&
              offsetof(ProcessData, inputParameterChanges) == 40 && offsetof(ProcessData, outputParameterChanges) == 48 &&
              offsetof(ProcessData, inputEvents) == 56 && offsetof(ProcessData, outputEvents) == 64 &&
              offsetof(ProcessData, processContext) == 72);

// [main-thread] except SetProcessing ([main-thread] or [audio-thread]) and Process ([audio-thread]).
class IAudioProcessor : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

  // slot 3. kResultTrue: adopted. kResultFalse: not supported (the plug-in may have picked the nearest one).
  // Only while inactive.
  virtual TResult SetBusArrangements(SpeakerArrangement* inputs, std::int32_t numIns, SpeakerArrangement* outputs,
                                     std::int32_t numOuts) = 0;
  virtual TResult GetBusArrangement(BusDirection dir, std::int32_t index, SpeakerArrangement& arr) = 0;  // slot 4
  virtual TResult CanProcessSampleSize(std::int32_t symbolicSampleSize) = 0;                           // slot 5
  virtual std::uint32_t GetLatencySamples() = 0;                                                       // slot 6
  virtual TResult SetupProcessing(ProcessSetup& setup) = 0;  // slot 7, only while inactive
  virtual TResult SetProcessing(TBool state) = 0;            // slot 8, only while active
  virtual TResult Process(ProcessData& data) = 0;            // slot 9, real-time
  virtual std::uint32_t GetTailSamples() = 0;                // slot 10

 protected:
  ~IAudioProcessor() = default;
};
static_assert(sizeof(IAudioProcessor) == sizeof(void*));

// ProcessContext fields a plug-in asks for.
inline constexpr std::uint32_t kNeedSystemTime = 1u << 0;
inline constexpr std::uint32_t kNeedContinousTimeSamples = 1u << 1;
inline constexpr std::uint32_t kNeedProjectTimeMusic = 1u << 2;
inline constexpr std::uint32_t kNeedBarPositionMusic = 1u << 3;
inline constexpr std::uint32_t kNeedCycleMusic = 1u << 4;
inline constexpr std::uint32_t kNeedSamplesToNextClock = 1u << 5;
inline constexpr std::uint32_t kNeedTempo = 1u << 6;
inline constexpr std::uint32_t kNeedTimeSignature = 1u << 7;
inline constexpr std::uint32_t kNeedChord = 1u << 8;
inline constexpr std::uint32_t kNeedFrameRate = 1u << 9;
inline constexpr std::uint32_t kNeedTransportState = 1u << 10;

// [main-thread] Asked once between Initialize and the first SetActive(true). Mandatory for a class whose SDK
// version string says 3.7 or later.
class IProcessContextRequirements : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

  virtual std::uint32_t GetProcessContextRequirements() = 0;  // slot 3

 protected:
  ~IProcessContextRequirements() = default;
};

}  // namespace vst3_abi
