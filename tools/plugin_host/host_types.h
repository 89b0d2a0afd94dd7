// Plain data the host library reports about modules, classes, parameters and state, the same for both formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvhost {

enum class Format { kClap, kVst3 };
enum class SampleSize { k32, k64 };
enum class ValueKind { kPlain, kNormalized };

// What the host tells the plug-in about itself and which services it offers.
struct HostOptions {
  std::string hostName = "KV Plugin Host";  // CLAP Host::name, VST3 IHostApplication::GetName
  // Every state stream moves at most one byte per read or write call, to prove the plug-in loops.
  bool oneBytePerStreamCall = false;
  // CLAP: timer-support and posix-fd-support; VST3: IRunLoop on the host context (factory and Initialize).
  bool offerRunLoop = true;
  // VST3, with offerRunLoop: the run loop only as Ardour 7 offers it, through an editor's frame, as an object that
  // answers QueryInterface for nothing of its own; the host context offers none, so the plug-in ticks on its own
  // thread while no editor is open.
  bool runLoopThroughFrameOnly = false;
  // Log lines of the plug-in (CLAP "clap.log") go to standard error when true, are only counted otherwise.
  bool printPluginLog = true;
};

struct ClassInfo {
  std::string id;  // CLAP descriptor id; VST3 class id as 32 hex digits
  std::string name;
  std::string vendor;
  std::string version;
  std::string url;
  std::string description;
  std::string category;       // VST3 class category; CLAP: empty
  std::string subCategories;  // VST3 "|"-separated; CLAP: the features joined by "|"
  std::vector<std::string> features;  // CLAP features
  std::string sdkVersion;     // VST3 sdkVersion; CLAP "CLAP x.y.z" of the descriptor
  std::uint32_t classFlags = 0;
  std::int32_t cardinality = 0;
};

struct ModuleInfo {
  Format format = Format::kClap;
  std::string path;         // what was asked for: the .clap file or the .vst3 bundle
  std::string binaryPath;   // the shared object that was opened
  std::string entryVersion;  // CLAP entry version; VST3: empty
  std::string factoryVendor;  // VST3 factory info
  std::string factoryUrl;
  std::string factoryEmail;
  std::int32_t factoryFlags = 0;
  std::vector<ClassInfo> classes;
};

struct ParamInfo {
  std::uint32_t id = 0;
  std::string name;
  std::string shortName;  // VST3 only
  std::string units;      // VST3 only
  std::string module;     // CLAP only
  double minValue = 0;    // plain
  double maxValue = 1;
  double defaultValue = 0;
  double value = 0;       // plain, current
  double normalized = 0;  // current, 0 ... 1
  std::string text;       // the plug-in's display text of the current value
  std::int32_t stepCount = 0;  // VST3 stepCount; CLAP: max - min for stepped parameters, else 0
  std::uint32_t flags = 0;     // the format's own flag bits
  bool isReadOnly = false;     // a value the plug-in reports (meters), not one the host sets
  std::vector<std::string> flagNames;
};

// Channel counts of the main input and output bus: 1-1, 1-2 or 2-2.
struct Layout {
  std::uint32_t inputs = 2;
  std::uint32_t outputs = 2;
};

struct BusInfo {
  std::string name;
  bool isInput = true;
  std::uint32_t channels = 0;
  std::string type;  // "main" / "aux" (VST3), port type (CLAP)
  std::uint32_t flags = 0;
};

// A saved state. CLAP has one chunk; VST3 has the component's and the controller's.
struct StateBlob {
  std::vector<std::uint8_t> component;
  std::vector<std::uint8_t> controller;
  std::uint64_t writeCalls = 0;  // stream calls the plug-in made to write it
};

// What the plug-in asked of the host so far (counts), for reports and tests.
struct HostCallbackCounts {
  std::uint64_t timersRegistered = 0;
  std::uint64_t timerCalls = 0;
  std::uint64_t fdsRegistered = 0;
  std::uint64_t mainThreadCallbacks = 0;  // CLAP requestCallback answered
  std::uint64_t restartRequests = 0;      // CLAP requestRestart, VST3 RestartComponent
  std::uint64_t dirtyMarks = 0;           // CLAP markDirty, VST3 SetDirty
  std::uint64_t paramEdits = 0;           // CLAP gestures from the plug-in, VST3 PerformEdit
  std::uint64_t gesturesBegun = 0;        // CLAP GESTURE_BEGIN out events, VST3 BeginEdit
  std::uint64_t gesturesEnded = 0;        // CLAP GESTURE_END out events, VST3 EndEdit
  std::int64_t lastEditedParam = -1;      // the parameter of the plug-in's last edit (VST3 PerformEdit, CLAP value
                                          // inside a gesture); -1 before any
  double lastEditedValue = 0;             // its value: normalised (VST3), plain (CLAP)
  std::uint64_t outputParamValues = 0;    // values the plug-in reports from process (meters)
  std::uint64_t paramRescans = 0;
  std::uint64_t logLines = 0;
  std::uint64_t hostNameQueries = 0;      // VST3 GetName calls
};

}  // namespace kvhost
