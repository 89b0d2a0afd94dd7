// The argument of Plugin::process. Every pointer inside is valid for that call only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "clap_abi/audio_buffer.h"
#include "clap_abi/events.h"

namespace clap_abi {

struct Process {
  std::int64_t steadyTime;  // running sample counter, -1 if unknown
  std::uint32_t framesCount;
  const EventTransport* transport;  // may be nullptr (free-running host)
  const AudioBuffer* audioInputs;   // one per input port, indexed like the audio-ports extension
  AudioBuffer* audioOutputs;
  std::uint32_t audioInputsCount;
  std::uint32_t audioOutputsCount;
  const InputEvents* inEvents;
  const OutputEvents* outEvents;
};
static_assert(sizeof(Process) == 64);
static_assert(offsetof(Process, framesCount) == 8 && offsetof(Process, transport) == 16 &&
              offsetof(Process, audioInputs) == 24 && offsetof(Process, audioOutputs) == 32 &&
              offsetof(Process, audioInputsCount) == 40 && offsetof(Process, audioOutputsCount) == 44 &&
              offsetof(Process, inEvents) == 48 && offsetof(Process, outEvents) == 56);

}  // namespace clap_abi
