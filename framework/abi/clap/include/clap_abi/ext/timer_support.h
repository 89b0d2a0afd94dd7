// "clap.timer-support": periodic main-thread time from the host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "clap_abi/id.h"

namespace clap_abi {

struct Host;
struct Plugin;

inline constexpr const char* kExtTimerSupport = "clap.timer-support";

struct PluginTimerSupport {
  // [main-thread]
  void (*onTimer)(const Plugin* plugin, Id timerId);
};
static_assert(sizeof(PluginTimerSupport) == 8);

struct HostTimerSupport {
  // [main-thread] The host may lengthen a very short period.
  bool (*registerTimer)(const Host* host, std::uint32_t periodMs, Id* timerId);
  // [main-thread]
  bool (*unregisterTimer)(const Host* host, Id timerId);
};
static_assert(sizeof(HostTimerSupport) == 16 && offsetof(HostTimerSupport, unregisterTimer) == 8);

}  // namespace clap_abi
