#pragma once
// The plug-in's VST3 class and factory, as plain values, and the create function the VST3 module registers. The
// module entry (vst3/) turns them into the format's structures; nothing here knows the VST3 ABI.

#include <array>
#include <cstdint>
#include <memory>

#include "fw/plugin.h"

namespace korvelin {

// The class id's four 32-bit words; the same in every build.
inline constexpr std::uint32_t kProcessorClassIdWords[4] = {0x4B6F7266u, 0x54617276u, 0x8A3C51D2u, 0x6E09F417u};

// The 16 bytes of a class id in the byte order of COM-compatible platforms: the first word least significant byte
// first; of the second word bits 16-23, 24-31, 0-7, 8-15; the third and fourth words most significant byte first.
constexpr std::array<std::uint8_t, 16> ClassIdBytes(const std::uint32_t (&words)[4]) {
  auto byte = [](std::uint32_t word, int shift) { return static_cast<std::uint8_t>((word >> shift) & 0xFFu); };
  return {byte(words[0], 0),  byte(words[0], 8),  byte(words[0], 16), byte(words[0], 24),
          byte(words[1], 16), byte(words[1], 24), byte(words[1], 0),  byte(words[1], 8),
          byte(words[2], 24), byte(words[2], 16), byte(words[2], 8),  byte(words[2], 0),
          byte(words[3], 24), byte(words[3], 16), byte(words[3], 8),  byte(words[3], 0)};
}

inline constexpr std::array<std::uint8_t, 16> kProcessorClassId = ClassIdBytes(kProcessorClassIdWords);

inline constexpr const char* kVst3Category = "Audio Module Class";
inline constexpr const char* kVst3ClassName = "QV Korvelin Free";
inline constexpr const char* kVst3SubCategories = "Fx|Analyzer";
inline constexpr const char* kVst3ClassVendor = "";  // the factory's vendor applies
inline constexpr const char* kVst3ClassVersion = "1.3.0";
inline constexpr const char* kVst3SdkVersion = "VST 3.8.1";
inline constexpr std::uint32_t kVst3ClassFlags = 2;           // simple mode supported
inline constexpr std::int32_t kVst3Cardinality = 0x7FFFFFFF;  // many instances
inline constexpr const char* kVst3Vendor = "Tarvesk Audio";
inline constexpr const char* kVst3Url = "https://www.tarvesk-audio.com";
inline constexpr const char* kVst3Email = "mailto:support@tarvesk-audio.com";
inline constexpr std::int32_t kVst3FactoryFlags = 16;  // Unicode

// Constructs a Korvelin with empty instance information under the deliverable's create lock, so that instances
// finish construction, and join the instance registry, one at a time. The context is not used. [thread-safe]
std::unique_ptr<fw::Plugin> CreateVst3Instance(void* context);

}  // namespace korvelin
