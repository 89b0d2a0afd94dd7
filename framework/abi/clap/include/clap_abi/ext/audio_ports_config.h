// "clap.audio-ports-config": a list of port configurations the host may choose from while the instance is inactive.
// A plug-in with several channel layouts offers them here; after a choice the "clap.audio-ports" answers follow it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "clap_abi/id.h"
#include "clap_abi/string_sizes.h"

namespace clap_abi {

struct Host;
struct Plugin;

inline constexpr const char* kExtAudioPortsConfig = "clap.audio-ports-config";

struct AudioPortsConfig {
  Id id;
  char name[kNameSize];
  std::uint32_t inputPortCount;
  std::uint32_t outputPortCount;
  bool hasMainInput;
  std::uint32_t mainInputChannelCount;
  const char* mainInputPortType;  // kPortMono, kPortStereo, ... or nullptr
  bool hasMainOutput;
  std::uint32_t mainOutputChannelCount;
  const char* mainOutputPortType;
};
static_assert(sizeof(AudioPortsConfig) == 304);
static_assert(offsetof(AudioPortsConfig, name) == 4 && offsetof(AudioPortsConfig, inputPortCount) == 260 &&
              offsetof(AudioPortsConfig, outputPortCount) == 264 && offsetof(AudioPortsConfig, hasMainInput) == 268 &&
              offsetof(AudioPortsConfig, mainInputChannelCount) == 272 &&
              offsetof(AudioPortsConfig, mainInputPortType) == 280 && offsetof(AudioPortsConfig, hasMainOutput) == 288 &&
              offsetof(AudioPortsConfig, mainOutputChannelCount) == 292 &&
              offsetof(AudioPortsConfig, mainOutputPortType) == 296);

struct PluginAudioPortsConfig {
  // [main-thread]
  std::uint32_t (*count)(const Plugin* plugin);
  // [main-thread]
  bool (*get)(const Plugin* plugin, std::uint32_t index, AudioPortsConfig* config);
  // [main-thread & !active] true when the configuration was taken.
  bool (*select)(const Plugin* plugin, Id configId);
};
static_assert(sizeof(PluginAudioPortsConfig) == 24);
static_assert(offsetof(PluginAudioPortsConfig, get) == 8 && offsetof(PluginAudioPortsConfig, select) == 16);

struct HostAudioPortsConfig {
  // [main-thread & !active] The list of configurations changed.
  void (*rescan)(const Host* host);
};
static_assert(sizeof(HostAudioPortsConfig) == 8);

}  // namespace clap_abi
