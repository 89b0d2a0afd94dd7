// "clap.thread-check": lets a plug-in ask which of the host's threads it runs on.
#pragma once

#include <cstddef>

namespace clap_abi {

struct Host;

inline constexpr const char* kExtThreadCheck = "clap.thread-check";

struct HostThreadCheck {
  // Both [thread-safe].
  bool (*isMainThread)(const Host* host);
  bool (*isAudioThread)(const Host* host);
};
static_assert(sizeof(HostThreadCheck) == 16 && offsetof(HostThreadCheck, isAudioThread) == 8);

}  // namespace clap_abi
