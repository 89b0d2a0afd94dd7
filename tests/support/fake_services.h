#pragma once
// Fake operating-system services for tests: clocks that move only when told, a set environment, scripted random
// draws, a window list and a recording opener. Install with ScopedServices; the real ones come back at its end.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/services.h"

namespace testing_support {

class FakeServices : public platform::Services {
 public:
  double steady = 1000.0;          // steady-clock seconds
  double wall = 1'750'000'000.0;   // wall-clock seconds since 1970
  std::map<std::string, std::string> env;
  std::deque<std::uint32_t> randoms;  // drawn from the front; 0x12345678 when empty
  bool randomThrows = false;          // a draw throws std::bad_alloc, as an allocation that fails would
  std::vector<platform::TopLevelWindow> windows;
  int windowLookups = 0;  // calls of OwnTopLevelWindows
  std::vector<std::string> opened;

  // Moves both clocks on.
  void Advance(double seconds) {
    steady += seconds;
    wall += seconds;
  }

  double SteadySeconds() override { return steady; }
  double WallSeconds() override { return wall; }
  std::optional<std::string> GetEnv(const char* name) override;
  std::uint32_t Random32() override;
  std::vector<platform::TopLevelWindow> OwnTopLevelWindows() override {
    ++windowLookups;
    return windows;
  }
  bool OpenWithDefaultApp(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
};

class ScopedServices {
 public:
  explicit ScopedServices(platform::Services& services) { platform::Services::Install(&services); }
  ~ScopedServices() { platform::Services::Install(nullptr); }
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;
};

// One window of the fake list: a titled, restored window at the given rectangle.
platform::TopLevelWindow Window(const std::string& title, std::int64_t width, std::int64_t height);

}  // namespace testing_support
