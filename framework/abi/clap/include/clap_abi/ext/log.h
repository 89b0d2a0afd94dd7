// "clap.log": the host's log, offered to plug-ins.
#pragma once

#include <cstdint>

namespace clap_abi {

// The host offers a plug-in a logging record under the kExtLog id; each call passes one severity
// from the list below and a message string.
struct Host;

inline constexpr const char* kExtLog = "clap.log";

using LogSeverity = std::int32_t;
// Severity is a plain int32 rather than an enum, so its width in the ABI stays four bytes on every
// compiler.
inline constexpr LogSeverity kLogDebug = 0;
inline constexpr LogSeverity kLogInfo = 1;
inline constexpr LogSeverity kLogWarning = 2;
inline constexpr LogSeverity kLogError = 3;
inline constexpr LogSeverity kLogFatal = 4;
inline constexpr LogSeverity kLogHostMisbehaving = 5;
inline constexpr LogSeverity kLogPluginMisbehaving = 6;

struct HostLog {
  // [thread-safe]
  void (*log)(const Host* host, LogSeverity severity, const char* message);
};
static_assert(sizeof(HostLog) == 8);

}  // namespace clap_abi
