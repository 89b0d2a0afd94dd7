// "clap.state": save and load the instance's whole state through host streams.
#pragma once

#include <cstddef>

#include "clap_abi/stream.h"

namespace clap_abi {

struct Host;
struct Plugin;

inline constexpr const char* kExtState = "clap.state";

struct PluginState {
  // [main-thread] true on success. The stream may take fewer bytes per call than offered.
  bool (*save)(const Plugin* plugin, const OStream* stream);
  // [main-thread] true on success. The stream may return fewer bytes per call than asked.
  bool (*load)(const Plugin* plugin, const IStream* stream);
};
static_assert(sizeof(PluginState) == 16 && offsetof(PluginState, load) == 8);

struct HostState {
  // [main-thread] The state changed and should be saved again.
  void (*markDirty)(const Host* host);
};
static_assert(sizeof(HostState) == 8);

}  // namespace clap_abi
