// The plug-in descriptor and the instance record the host drives.
//
// Lifecycle: create -> init -> [activate -> (startProcessing -> process* -> stopProcessing)* -> deactivate]* ->
// destroy. Tags: [main-thread], [audio-thread], [thread-safe]; [active] / [processing] are instance states.
#pragma once

#include <cstddef>
#include <cstdint>

#include "clap_abi/version.h"

namespace clap_abi {

struct Process;

struct PluginDescriptor {
  Version clapVersion;
  const char* id;           // mandatory, reverse-DNS style, unique
  const char* name;         // mandatory
  const char* vendor;       // optional fields: an empty string is preferred over nullptr
  const char* url;
  const char* manualUrl;
  const char* supportUrl;
  const char* version;      // "MAJOR(.MINOR(.REVISION)?)?( (Alpha|Beta) XREV)?"
  const char* description;
  const char* const* features;  // nullptr-terminated list of keywords ("audio-effect", "stereo", ...)
};
static_assert(sizeof(PluginDescriptor) == 88);
static_assert(offsetof(PluginDescriptor, id) == 16 && offsetof(PluginDescriptor, name) == 24 &&
              offsetof(PluginDescriptor, vendor) == 32 && offsetof(PluginDescriptor, url) == 40 &&
              offsetof(PluginDescriptor, manualUrl) == 48 && offsetof(PluginDescriptor, supportUrl) == 56 &&
              offsetof(PluginDescriptor, version) == 64 && offsetof(PluginDescriptor, description) == 72 &&
              offsetof(PluginDescriptor, features) == 80);

// Feature keywords we use.
inline constexpr const char* kFeatureAudioEffect = "audio-effect";
inline constexpr const char* kFeatureInstrument = "instrument";
inline constexpr const char* kFeatureAnalyzer = "analyzer";
inline constexpr const char* kFeatureUtility = "utility";
inline constexpr const char* kFeatureMono = "mono";
inline constexpr const char* kFeatureStereo = "stereo";

// Results of Plugin::process.
using ProcessStatus = std::int32_t;
inline constexpr ProcessStatus kProcessError = 0;  // the host discards the output
inline constexpr ProcessStatus kProcessContinue = 1;
inline constexpr ProcessStatus kProcessContinueIfNotQuiet = 2;
inline constexpr ProcessStatus kProcessTail = 3;
inline constexpr ProcessStatus kProcessSleep = 4;

// Owned by the plug-in; valid from createPlugin until destroy.
struct Plugin {
  const PluginDescriptor* desc;
  void* pluginData;  // free for the plug-in

  // [main-thread] Host callbacks may be used from here on. false: the host destroys the instance.
  bool (*init)(const Plugin* plugin);
  // [main-thread & !active]
  void (*destroy)(const Plugin* plugin);
  // [main-thread & !active] Allocation allowed. Every later process() has minFrames <= frames <= maxFrames.
  bool (*activate)(const Plugin* plugin, double sampleRate, std::uint32_t minFramesCount,
                   std::uint32_t maxFramesCount);
  // [main-thread & active]
  void (*deactivate)(const Plugin* plugin);
  // [audio-thread & active & !processing]
  bool (*startProcessing)(const Plugin* plugin);
  // [audio-thread & active & processing]
  void (*stopProcessing)(const Plugin* plugin);
  // [audio-thread & active] Clears DSP state, keeps parameter values.
  void (*reset)(const Plugin* plugin);
  // [audio-thread & active & processing] Every pointer inside `process` is valid for this call only.
  ProcessStatus (*process)(const Plugin* plugin, const Process* process);
  // [thread-safe] Not before init. nullptr when unsupported; the result lives until destroy.
  const void* (*getExtension)(const Plugin* plugin, const char* id);
  // [main-thread] The answer to Host::requestCallback.
  void (*onMainThread)(const Plugin* plugin);
};
static_assert(sizeof(Plugin) == 96);
static_assert(offsetof(Plugin, pluginData) == 8 && offsetof(Plugin, init) == 16 && offsetof(Plugin, destroy) == 24 &&
              offsetof(Plugin, activate) == 32 && offsetof(Plugin, deactivate) == 40 &&
              offsetof(Plugin, startProcessing) == 48 && offsetof(Plugin, stopProcessing) == 56 &&
              offsetof(Plugin, reset) == 64 && offsetof(Plugin, process) == 72 &&
              offsetof(Plugin, getExtension) == 80 && offsetof(Plugin, onMainThread) == 88);

}  // namespace clap_abi
