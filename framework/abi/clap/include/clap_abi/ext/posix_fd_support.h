// "clap.posix-fd-support": the host watches file descriptors for the plug-in (level-triggered).
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap_abi {

// The host watches file descriptors for the plug-in: the plug-in registers, changes or drops a
// descriptor through HostPosixFdSupport, and the host reports readiness by calling
// PluginPosixFdSupport::onFd on the main thread with the conditions that hold.
struct Host;
struct Plugin;

inline constexpr const char* kExtPosixFdSupport = "clap.posix-fd-support";

using PosixFdFlags = std::uint32_t;
// Each flag is its own bit, so watching for both reading and writing passes kPosixFdRead |
// kPosixFdWrite, which is 3.
inline constexpr PosixFdFlags kPosixFdRead = 1u << 0;
inline constexpr PosixFdFlags kPosixFdWrite = 1u << 1;
inline constexpr PosixFdFlags kPosixFdError = 1u << 2;

struct PluginPosixFdSupport {
  // [main-thread]
  void (*onFd)(const Plugin* plugin, int fd, PosixFdFlags flags);
};
static_assert(sizeof(PluginPosixFdSupport) == 8);

struct HostPosixFdSupport {
  // All [main-thread].
  bool (*registerFd)(const Host* host, int fd, PosixFdFlags flags);
  bool (*modifyFd)(const Host* host, int fd, PosixFdFlags flags);
  bool (*unregisterFd)(const Host* host, int fd);
};
// The asserts fix the three pointers at byte offsets 0, 8 and 16, so reordering them breaks the
// build.
static_assert(sizeof(HostPosixFdSupport) == 24 && offsetof(HostPosixFdSupport, modifyFd) == 8 &&
              offsetof(HostPosixFdSupport, unregisterFd) == 16);

}  // namespace clap_abi
