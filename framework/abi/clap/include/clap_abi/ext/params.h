// "clap.params": parameter info, values and text. Values are plain (not normalised) doubles.
#pragma once

#include <cstddef>
#include <cstdint>

#include "clap_abi/events.h"
#include "clap_abi/id.h"
#include "clap_abi/string_sizes.h"

namespace clap_abi {

struct Host;
struct Plugin;

inline constexpr const char* kExtParams = "clap.params";

inline constexpr std::uint32_t kParamIsStepped = 1u << 0;
inline constexpr std::uint32_t kParamIsPeriodic = 1u << 1;
inline constexpr std::uint32_t kParamIsHidden = 1u << 2;
inline constexpr std::uint32_t kParamIsReadonly = 1u << 3;
inline constexpr std::uint32_t kParamIsBypass = 1u << 4;
inline constexpr std::uint32_t kParamIsAutomatable = 1u << 5;
inline constexpr std::uint32_t kParamIsAutomatablePerNoteId = 1u << 6;
inline constexpr std::uint32_t kParamIsAutomatablePerKey = 1u << 7;
inline constexpr std::uint32_t kParamIsAutomatablePerChannel = 1u << 8;
inline constexpr std::uint32_t kParamIsAutomatablePerPort = 1u << 9;
inline constexpr std::uint32_t kParamIsModulatable = 1u << 10;
inline constexpr std::uint32_t kParamIsModulatablePerNoteId = 1u << 11;
inline constexpr std::uint32_t kParamIsModulatablePerKey = 1u << 12;
inline constexpr std::uint32_t kParamIsModulatablePerChannel = 1u << 13;
inline constexpr std::uint32_t kParamIsModulatablePerPort = 1u << 14;
inline constexpr std::uint32_t kParamRequiresProcess = 1u << 15;
inline constexpr std::uint32_t kParamIsEnum = 1u << 16;

struct ParamInfo {
  Id id;               // stable across versions
  std::uint32_t flags;
  void* cookie;        // optional; comes back in events; invalid after a full rescan or destroy
  char name[kNameSize];
  char module[kPathSize];  // "/"-separated group path
  double minValue;         // finite
  double maxValue;         // finite
  double defaultValue;     // in [minValue, maxValue]
};
static_assert(sizeof(ParamInfo) == 1320);
static_assert(offsetof(ParamInfo, flags) == 4 && offsetof(ParamInfo, cookie) == 8 && offsetof(ParamInfo, name) == 16 &&
              offsetof(ParamInfo, module) == 272 && offsetof(ParamInfo, minValue) == 1296 &&
              offsetof(ParamInfo, maxValue) == 1304 && offsetof(ParamInfo, defaultValue) == 1312);

struct PluginParams {
  // [main-thread]
  std::uint32_t (*count)(const Plugin* plugin);
  // [main-thread]
  bool (*getInfo)(const Plugin* plugin, std::uint32_t paramIndex, ParamInfo* info);
  // [main-thread]
  bool (*getValue)(const Plugin* plugin, Id paramId, double* outValue);
  // [main-thread] Writes a NUL-terminated text of at most `outBufferCapacity` bytes.
  bool (*valueToText)(const Plugin* plugin, Id paramId, double value, char* outBuffer,
                      std::uint32_t outBufferCapacity);
  // [main-thread]
  bool (*textToValue)(const Plugin* plugin, Id paramId, const char* paramValueText, double* outValue);
  // [audio-thread] while active, else [main-thread]; never concurrent with process().
  void (*flush)(const Plugin* plugin, const InputEvents* in, const OutputEvents* out);
};
static_assert(sizeof(PluginParams) == 48);
static_assert(offsetof(PluginParams, getInfo) == 8 && offsetof(PluginParams, getValue) == 16 &&
              offsetof(PluginParams, valueToText) == 24 && offsetof(PluginParams, textToValue) == 32 &&
              offsetof(PluginParams, flush) == 40);

inline constexpr std::uint32_t kParamRescanValues = 1u << 0;
inline constexpr std::uint32_t kParamRescanText = 1u << 1;
inline constexpr std::uint32_t kParamRescanInfo = 1u << 2;
inline constexpr std::uint32_t kParamRescanAll = 1u << 3;  // only while inactive

inline constexpr std::uint32_t kParamClearAll = 1u << 0;
inline constexpr std::uint32_t kParamClearAutomations = 1u << 1;
inline constexpr std::uint32_t kParamClearModulations = 1u << 2;

struct HostParams {
  // [main-thread]
  void (*rescan)(const Host* host, std::uint32_t flags);
  // [main-thread]
  void (*clear)(const Host* host, Id paramId, std::uint32_t flags);
  // [thread-safe, not audio-thread] Asks for a flush() or a process() soon.
  void (*requestFlush)(const Host* host);
};
static_assert(sizeof(HostParams) == 24 && offsetof(HostParams, clear) == 8 && offsetof(HostParams, requestFlush) == 16);

}  // namespace clap_abi
