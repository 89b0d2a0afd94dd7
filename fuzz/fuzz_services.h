#pragma once
// Services for the fuzz targets: a fixed clock, no config folder (so no language file is read or written), a
// user name, scripted random draws, no windows, and an opener that opens nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace fuzzing {

class FuzzServices final : public platform::Services {
 public:
  double SteadySeconds() override { return 1000.0; }
  double WallSeconds() override { return 1'750'000'000.0; }
  std::optional<std::string> GetEnv(const char* name) override {
    if (std::string(name) == "USER") return std::string("fuzz");
    return std::nullopt;
  }
  std::uint32_t Random32() override { return next_ = next_ * 1664525u + 1013904223u; }
  std::vector<platform::TopLevelWindow> OwnTopLevelWindows() override { return {}; }
  bool OpenWithDefaultApp(const std::string&) override { return false; }

  // Installs one instance for the whole run.
  static void InstallOnce() {
    static FuzzServices services;
    static const bool installed = (platform::Services::Install(&services), true);
    (void)installed;
  }

 private:
  std::uint32_t next_ = 1;
};

}  // namespace fuzzing

// The libFuzzer entry point.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
