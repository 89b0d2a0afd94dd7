#pragma once
// Runs a program in a child process under limits and reports how it ended: its exit, whether it finished before the
// deadline (it is killed then), its peak memory and its output. For tests that must survive a program that hangs or
// swells, and measure it from outside.

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ChildLimits {
  std::chrono::seconds deadline{60};  // a guard against hangs, not a measure of speed
  std::uint64_t addressSpaceBytes = 0;  // RLIMIT_AS; 0 for none (sanitizer builds reserve far more than they use)
};

struct ChildRun {
  bool started = false;
  bool finishedInTime = false;
  bool exited = false;  // by exit, not by a signal
  int exitCode = -1;
  long peakRssKilobytes = 0;  // the child's largest resident size
  std::string output;         // standard output and error together
};

// argv[0] is a path. `environment` entries are set in the child on top of this process's environment.
ChildRun RunChild(const std::vector<std::string>& argv,
                  const std::vector<std::pair<std::string, std::string>>& environment, const ChildLimits& limits);

}  // namespace testing_support
