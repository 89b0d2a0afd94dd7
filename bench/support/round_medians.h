#pragma once
// Figures a benchmark collects round by round (ours and the peer's in alternating rounds), reported as the medians
// of the rounds under their names; the peer's under the same names after "peer_".

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "load_timing.h"

namespace bench_support {

class RoundMedians {
 public:
  void Add(const std::string& name, double value) { values_[name].push_back(value); }
  double MedianOf(const std::string& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? 0.0 : kvhost::Median(found->second);
  }
  bool Empty() const { return values_.empty(); }
  void Report(benchmark::State& state, const std::string& prefix = "") const {
    for (const auto& [name, list] : values_) state.counters[prefix + name] = kvhost::Median(list);
  }

 private:
  std::map<std::string, std::vector<double>> values_;
};

}  // namespace bench_support
