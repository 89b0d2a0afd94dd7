// Drives an active instance with a test signal and measures what comes out.
//
// [audio-thread] for the instance: call RunBlocks from one thread at a time.
#pragma once

#include <cstdint>
#include <optional>

#include "host_types.h"
#include "instance.h"

namespace kvhost {

struct AudioRunResult {
  std::uint32_t blocks = 0;
  double inputPeak = 0;
  double outputPeak = 0;
  // Largest |out - in| over all output channels (output channel c against input channel min(c, inputs - 1)):
  // 0 for a plug-in that passes audio through unchanged.
  double maxDifference = 0;
};

// Sends `blocks` blocks of a 440 Hz sine at half scale (each channel a different phase) through `instance`, which
// must be active with `layout` and `size`. Returns nullopt if any process call fails. Allocates its buffers before
// the first block.
std::optional<AudioRunResult> RunBlocks(Instance& instance, Layout layout, SampleSize size, double sampleRate,
                                        std::uint32_t blockSize, std::uint32_t blocks);

}  // namespace kvhost
