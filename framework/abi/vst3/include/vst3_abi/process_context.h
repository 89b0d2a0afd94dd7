// Transport and time information passed with a block. Read a field only when its valid bit is set in `state`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vst3_abi/types.h"

namespace vst3_abi {

// ProcessContext::state
inline constexpr std::uint32_t kCtxPlaying = 1u << 1;
// kCtxPlaying, kCtxCycleActive and kCtxRecording describe the transport itself. The bits from 8
// upward only mark which fields carry data.
inline constexpr std::uint32_t kCtxCycleActive = 1u << 2;
inline constexpr std::uint32_t kCtxRecording = 1u << 3;
inline constexpr std::uint32_t kCtxSystemTimeValid = 1u << 8;
inline constexpr std::uint32_t kCtxProjectTimeMusicValid = 1u << 9;
// For example, a state of 0x400 (1 << 10) with no other bits set means only tempo may be read.
inline constexpr std::uint32_t kCtxTempoValid = 1u << 10;
inline constexpr std::uint32_t kCtxBarPositionValid = 1u << 11;
inline constexpr std::uint32_t kCtxCycleValid = 1u << 12;
inline constexpr std::uint32_t kCtxTimeSigValid = 1u << 13;
inline constexpr std::uint32_t kCtxSmpteValid = 1u << 14;
inline constexpr std::uint32_t kCtxClockValid = 1u << 15;
inline constexpr std::uint32_t kCtxContTimeValid = 1u << 17;
inline constexpr std::uint32_t kCtxChordValid = 1u << 18;

// Two single bytes followed by the int16 at offset 2 give 4 bytes with no padding.
struct Chord {
  std::uint8_t keyNote;
  std::uint8_t rootNote;
  std::int16_t chordMask;
};
static_assert(sizeof(Chord) == 4);

struct FrameRate {
  std::uint32_t framesPerSecond;
  // Bit value 1 marks pull-down and 2 marks drop-frame, so 3 means both.
  std::uint32_t flags;  // 1 pull-down, 2 drop
};
static_assert(sizeof(FrameRate) == 8);

// Four bytes of padding follow state so that sampleRate sits at offset 8. The 8-byte FrameRate
// lands at 96 and samplesToNextClock at 104. Four bytes of tail padding then round the struct to
// 112 for its 8-byte alignment.
struct ProcessContext {
  std::uint32_t state;
  double sampleRate;
  TSamples projectTimeSamples;
  std::int64_t systemTime;  // nanoseconds
  // The field name is spelled as shown; code that reads it must use this spelling.
  TSamples continousTimeSamples;
  double projectTimeMusic;  // quarter notes
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  std::int32_t timeSigNumerator;
  std::int32_t timeSigDenominator;
  Chord chord;
  std::int32_t smpteOffsetSubframes;
  FrameRate frameRate;
  std::int32_t samplesToNextClock;
};
static_assert(sizeof(ProcessContext) == 112 && alignof(ProcessContext) == 8);
static_assert(offsetof(ProcessContext, sampleRate) == 8 && offsetof(ProcessContext, projectTimeSamples) == 16 &&
              offsetof(ProcessContext, systemTime) == 24 && offsetof(ProcessContext, continousTimeSamples) == 32 &&
              offsetof(ProcessContext, projectTimeMusic) == 40 && offsetof(ProcessContext, barPositionMusic) == 48 &&
              offsetof(ProcessContext, cycleStartMusic) == 56 && offsetof(ProcessContext, cycleEndMusic) == 64 &&
              offsetof(ProcessContext, tempo) == 72 && offsetof(ProcessContext, timeSigNumerator) == 80 &&
              offsetof(ProcessContext, timeSigDenominator) == 84 && offsetof(ProcessContext, chord) == 88 &&
              offsetof(ProcessContext, smpteOffsetSubframes) == 92 && offsetof(ProcessContext, frameRate) == 96 &&
              offsetof(ProcessContext, samplesToNextClock) == 104);

}  // namespace vst3_abi
