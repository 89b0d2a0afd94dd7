#pragma once
// What the benchmark's own process uses, read from the kernel: CPU time and the memory lines of /proc/self/status.

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace bench_support {

// User and system CPU time of the whole process (every thread), in seconds.
inline double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A line of /proc/self/status in KB ("VmRSS": resident now, "VmHWM": its peak).
inline double StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t keyLength = std::strlen(key);
  while (std::getline(status, line)) {
    if (line.compare(0, keyLength, key) == 0 && line.size() > keyLength && line[keyLength] == ':') {
      return std::atof(line.c_str() + keyLength + 1);
    }
  }
  return 0.0;
}

}  // namespace bench_support
