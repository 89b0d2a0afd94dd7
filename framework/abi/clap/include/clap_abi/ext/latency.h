// "clap.latency": processing latency in samples, fixed while active.
#pragma once

#include <cstdint>

namespace clap_abi {

struct Host;
struct Plugin;

inline constexpr const char* kExtLatency = "clap.latency";

struct PluginLatency {
  // [main-thread & (being-activated | active)]
  std::uint32_t (*get)(const Plugin* plugin);
};
static_assert(sizeof(PluginLatency) == 8);

struct HostLatency {
  // [main-thread & being-activated] Outside activation the plug-in asks Host::requestRestart instead.
  void (*changed)(const Host* host);
};
static_assert(sizeof(HostLatency) == 8);

}  // namespace clap_abi
