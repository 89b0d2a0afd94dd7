// One audio port's channels for one process() call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap_abi {

struct AudioBuffer {
  float** data32;   // per-channel samples; exactly one of data32 / data64 is set (32-bit is mandatory)
  double** data64;
  std::uint32_t channelCount;
  std::uint32_t latency;       // to / from the audio interface
  std::uint64_t constantMask;  // bit n: channel n holds one value throughout (a hint; the buffer is still filled)
};
static_assert(sizeof(AudioBuffer) == 32);
static_assert(offsetof(AudioBuffer, data64) == 8 && offsetof(AudioBuffer, channelCount) == 16 &&
              offsetof(AudioBuffer, latency) == 20 && offsetof(AudioBuffer, constantMask) == 24);

}  // namespace clap_abi
