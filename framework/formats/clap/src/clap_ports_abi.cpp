// C-ABI trampolines of "clap.audio-ports" and "clap.audio-ports-config".
#include "clap_extensions.h"
#include "clap_wrapper.h"
#include "fw/abi_guard.h"

namespace fw {

using namespace clap_abi;

namespace {

// Returns 0 or 1 for the direction, as the selected layout decides.
std::uint32_t PortCount(const clap_abi::Plugin* plugin, bool isInput) {
  return AbiGuard(0u, [&] { return ClapWrapper::From(plugin)->PortCount(isInput); });
}

// Index and direction are checked by the wrapper, and a null `info` is rejected here.
bool PortGet(const clap_abi::Plugin* plugin, std::uint32_t index, bool isInput, AudioPortInfo* info) {
  return info != nullptr && AbiGuard(false, [&] { return ClapWrapper::From(plugin)->PortInfo(index, isInput, *info); });
}

// One configuration for each channel layout read from the plug-in's config.
std::uint32_t ConfigCount(const clap_abi::Plugin* plugin) {
  return AbiGuard(0u, [&] { return ClapWrapper::From(plugin)->ConfigCount(); });
}

bool ConfigGet(const clap_abi::Plugin* plugin, std::uint32_t index, AudioPortsConfig* config) {
  return config != nullptr && AbiGuard(false, [&] { return ClapWrapper::From(plugin)->ConfigInfo(index, *config); });
}

// The wrapper refuses the change while the instance is active.
bool ConfigSelect(const clap_abi::Plugin* plugin, Id configId) {
  return AbiGuard(false, [&] { return ClapWrapper::From(plugin)->SelectConfig(configId); });
}

}  // namespace

// These tables are returned from GetExtension by address, so they must outlive every instance.
const PluginAudioPorts kClapAudioPorts{PortCount, PortGet};
const PluginAudioPortsConfig kClapAudioPortsConfig{ConfigCount, ConfigGet, ConfigSelect};

}  // namespace fw
