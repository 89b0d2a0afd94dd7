// Speaker bits and the arrangements built from them. The channel count is the number of set bits.
#pragma once

#include "vst3_abi/types.h"

namespace vst3_abi {

inline constexpr Speaker kSpeakerL = Speaker{1} << 0;
inline constexpr Speaker kSpeakerR = Speaker{1} << 1;
inline constexpr Speaker kSpeakerC = Speaker{1} << 2;
inline constexpr Speaker kSpeakerLs = Speaker{1} << 4;
inline constexpr Speaker kSpeakerRs = Speaker{1} << 5;
inline constexpr Speaker kSpeakerM = Speaker{1} << 19;  // the dedicated mono speaker

inline constexpr SpeakerArrangement kArrEmpty = 0;
inline constexpr SpeakerArrangement kArrMono = kSpeakerM;  // 0x80000, not the left speaker
inline constexpr SpeakerArrangement kArrStereo = kSpeakerL | kSpeakerR;

}  // namespace vst3_abi
