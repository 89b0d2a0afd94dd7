// Timing a module's load and one instance's creation the way a DAW pays for them when it inserts the first instance
// of a plug-in: dlopen + entry + factory (Module::LoadMilliseconds), then create + init (CLAP) or CreateInstance +
// Initialize (VST3) (Instance::CreateMilliseconds). The instance's destruction and the module's unload that end each
// round are not timed: a DAW pays them when the project closes, not when the plug-in is inserted.
//
// [main-thread] Shared by `kv_plugin_host --time-load` and bench/formats/format_load_bench, so that both time the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host_types.h"

namespace kvhost {

struct LoadTiming {
  std::vector<double> loadMs;  // one per round, in round order (the first is the coldest)
  std::vector<double> createMs;
};

// `rounds` rounds of load + create (then untimed destroy + unload) of `classIndex` (-1: the first audio plug-in).
// False with `error` set when a load or a creation fails.
bool TimeLoadRounds(const std::string& path, const HostOptions& options, int classIndex, std::uint32_t rounds,
                    LoadTiming* timing, std::string* error);

// The median of a list of figures (0 for an empty one).
double Median(std::vector<double> values);

}  // namespace kvhost
