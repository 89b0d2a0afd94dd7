/*
 * Repeats load and create of one plug-in class with a fresh Module and Instance each round,
 * recording the two timings per round, and gives the median that summarizes them. The instance is
 * declared after the module, so at each round's end it is destroyed first, untimed.
 */
#include "load_timing.h"

#include <algorithm>

#include "main_loop.h"
#include "module.h"

namespace kvhost {

bool TimeLoadRounds(const std::string& path, const HostOptions& options, int classIndex, std::uint32_t rounds,
                    LoadTiming* timing, std::string* error) {
  MainLoop loop;
  for (std::uint32_t i = 0; i < rounds; ++i) {
    auto module = Module::Load(path, loop, options, error);
    if (!module) return false;
    const int cls = classIndex >= 0 ? classIndex : module->FirstPluginClass();
    auto instance = cls >= 0 ? module->CreateInstance(static_cast<std::size_t>(cls), error) : nullptr;
    if (!instance) return false;
    timing->loadMs.push_back(module->LoadMilliseconds());
    timing->createMs.push_back(instance->CreateMilliseconds());
  }
  return true;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  // For an even count this takes the upper middle without averaging: 4 values give index 2, the
  // third smallest.
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace kvhost
