// Basic VST3 types on 64-bit Linux and Windows, and the result codes of every interface call.
#pragma once

#include <cstdint>

namespace vst3_abi {

using TResult = std::int32_t;
using TBool = std::uint8_t;  // interface methods take this one-byte flag, not C++ bool
using TChar = char16_t;      // UTF-16 code unit (never wchar_t, which is 4 bytes here)
using String128 = TChar[128];
using FIdString = const char*;  // NUL-terminated ASCII id, except where it carries 16 raw id bytes
using TSize = std::int64_t;

using MediaType = std::int32_t;
using BusDirection = std::int32_t;
using BusType = std::int32_t;
using IoMode = std::int32_t;
using UnitId = std::int32_t;
using ParamId = std::uint32_t;  // 0 ... 0x7FFFFFFF; the top half belongs to hosts
using ParamValue = double;      // normalised 0 ... 1
using TSamples = std::int64_t;
using SampleRate = double;
using SpeakerArrangement = std::uint64_t;
using Speaker = std::uint64_t;
using Sample32 = float;
using Sample64 = double;

// Result codes. Linux and macOS number them 0 to 6 (and -1); Windows uses the COM HRESULTs. Hosts treat anything
// but kResultOk as "no".
#ifdef _WIN32
inline constexpr TResult kNoInterface = static_cast<TResult>(0x80004002u);
inline constexpr TResult kResultOk = 0;
inline constexpr TResult kResultTrue = 0;
inline constexpr TResult kResultFalse = 1;
inline constexpr TResult kInvalidArgument = static_cast<TResult>(0x80070057u);
inline constexpr TResult kNotImplemented = static_cast<TResult>(0x80004001u);
inline constexpr TResult kInternalError = static_cast<TResult>(0x80004005u);
inline constexpr TResult kNotInitialized = static_cast<TResult>(0x8000FFFFu);
inline constexpr TResult kOutOfMemory = static_cast<TResult>(0x8007000Eu);
#else
inline constexpr TResult kNoInterface = -1;
inline constexpr TResult kResultOk = 0;
inline constexpr TResult kResultTrue = 0;
inline constexpr TResult kResultFalse = 1;
inline constexpr TResult kInvalidArgument = 2;
inline constexpr TResult kNotImplemented = 3;
inline constexpr TResult kInternalError = 4;
inline constexpr TResult kNotInitialized = 5;
inline constexpr TResult kOutOfMemory = 6;
#endif

// Layouts: the Windows SDK packs its structs to 8 bytes, which for these fields is their natural alignment; every
// struct's size and offsets are checked where it is declared, and the checks run in the Windows build too.
// Only 64-bit builds: on x86_64 Windows the SDK's __stdcall is the one calling convention there is, so the
// declarations need no calling-convention mark.
static_assert(sizeof(void*) == 8);

static_assert(sizeof(TChar) == 2 && sizeof(String128) == 256);

}  // namespace vst3_abi
