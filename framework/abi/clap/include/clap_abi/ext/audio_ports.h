// "clap.audio-ports": the plug-in's audio ports. Without it a plug-in has none. Scanned only while inactive.
#pragma once

#include <cstddef>
#include <cstdint>

#include "clap_abi/id.h"
#include "clap_abi/string_sizes.h"

namespace clap_abi {

struct Host;
struct Plugin;

inline constexpr const char* kExtAudioPorts = "clap.audio-ports";

inline constexpr std::uint32_t kAudioPortIsMain = 1u << 0;  // at most one per direction, at index 0
inline constexpr std::uint32_t kAudioPortSupports64Bits = 1u << 1;
inline constexpr std::uint32_t kAudioPortPrefers64Bits = 1u << 2;
inline constexpr std::uint32_t kAudioPortRequiresCommonSampleSize = 1u << 3;

inline constexpr const char* kPortMono = "mono";
inline constexpr const char* kPortStereo = "stereo";

struct AudioPortInfo {
  Id id;  // stable; input and output ids may overlap
  char name[kNameSize];
  std::uint32_t flags;
  std::uint32_t channelCount;
  const char* portType;  // nullptr / "" = unspecified, else kPortMono, kPortStereo, "surround", "ambisonic"
  Id inPlacePair;        // opposite-direction port that may share this buffer, or kInvalidId
};
static_assert(sizeof(AudioPortInfo) == 288);
static_assert(offsetof(AudioPortInfo, name) == 4 && offsetof(AudioPortInfo, flags) == 260 &&
              offsetof(AudioPortInfo, channelCount) == 264 && offsetof(AudioPortInfo, portType) == 272 &&
              offsetof(AudioPortInfo, inPlacePair) == 280);

struct PluginAudioPorts {
  // [main-thread]
  std::uint32_t (*count)(const Plugin* plugin, bool isInput);
  // [main-thread]
  bool (*get)(const Plugin* plugin, std::uint32_t index, bool isInput, AudioPortInfo* info);
};
static_assert(sizeof(PluginAudioPorts) == 16 && offsetof(PluginAudioPorts, get) == 8);

inline constexpr std::uint32_t kAudioPortsRescanNames = 1u << 0;
inline constexpr std::uint32_t kAudioPortsRescanFlags = 1u << 1;
inline constexpr std::uint32_t kAudioPortsRescanChannelCount = 1u << 2;
inline constexpr std::uint32_t kAudioPortsRescanPortType = 1u << 3;
inline constexpr std::uint32_t kAudioPortsRescanInPlacePair = 1u << 4;
inline constexpr std::uint32_t kAudioPortsRescanList = 1u << 5;

struct HostAudioPorts {
  // [main-thread]
  bool (*isRescanFlagSupported)(const Host* host, std::uint32_t flag);
  // [main-thread] Every flag but kAudioPortsRescanNames needs the instance inactive.
  void (*rescan)(const Host* host, std::uint32_t flags);
};
static_assert(sizeof(HostAudioPorts) == 16 && offsetof(HostAudioPorts, rescan) == 8);

}  // namespace clap_abi
