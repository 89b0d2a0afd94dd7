/*
 * Linux services: clocks from clock_gettime, environment from getenv, random numbers from
 * getrandom, window lists from X11, and files handed to a detached opener. RealServices returns
 * one static instance.
 */
#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "platform/detached_process.h"
#include "platform/main_window.h"
#include "platform/open_command.h"
#include "platform/services.h"

namespace platform {
namespace {

double ClockSeconds(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  // Whole seconds plus nanoseconds as a fraction: 5 s and 250000000 ns give 5.25.
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

class LinuxServices final : public Services {
 public:
  double SteadySeconds() override { return ClockSeconds(CLOCK_MONOTONIC); }
  double WallSeconds() override { return ClockSeconds(CLOCK_REALTIME); }

  std::optional<std::string> GetEnv(const char* name) override {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }

  std::uint32_t Random32() override {
    std::uint32_t value = 0;
    ssize_t got = 0;
    do {
      got = getrandom(&value, sizeof value, 0);
    } while (got < 0 && errno == EINTR);
    // An interrupted getrandom is retried; a failed or short read falls back to
    // std::random_device.
    if (got == static_cast<ssize_t>(sizeof value)) return value;
    std::random_device device;  // getrandom is missing only on very old kernels
    return static_cast<std::uint32_t>(device());
  }

  std::vector<TopLevelWindow> OwnTopLevelWindows() override { return ListOwnX11Windows(); }

  bool OpenWithDefaultApp(const std::string& path) override {
    // The opener may run as long as the application it starts; nothing of the plug-in waits for it.
    return StartDetached(DefaultAppCommand(path));
  }
};

}  // namespace

Services& RealServices() {
  // Made at first use and kept until the process ends.
  static LinuxServices services;
  return services;
}

}  // namespace platform
