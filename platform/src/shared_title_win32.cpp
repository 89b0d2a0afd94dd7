// The shared title lookup on Windows: answered on the caller's thread (the host's UI thread). The lookup waits for no
// other thread (the window list is the process's own, other threads' titles are read with InternalGetWindowText,
// which sends no message), and the DLL has no thread to stop when it is unloaded: Windows unloads it under the
// loader's lock, where joining a thread would hang the host. Windows has no fork().
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/main_window.h"
#include "shared_title.h"

namespace platform {
namespace {

// The last answer and whose it is: the clock reading it was asked at and the services installed then.
struct SharedTitle {
  std::mutex mutex;
  bool valid = false;
  double at = 0.0;
  std::uint64_t services = 0;
  std::string title;
};

SharedTitle& Shared() {
  static SharedTitle shared;
  return shared;
}

}  // namespace

std::optional<std::string> SharedMainWindowTitle(double now) {
  Services& services = Services::Current();
  const std::uint64_t generation = Services::InstallGeneration();
  SharedTitle& shared = Shared();
  // Callers that arrive during a lookup wait for its answer.
  std::lock_guard<std::mutex> lock(shared.mutex);
  if (!shared.valid || shared.services != generation || now - shared.at >= kSharedTitlePeriod || now < shared.at) {
    shared.title = detail::MainWindowTitleOf(services);
    shared.at = now;
    shared.services = generation;
    shared.valid = true;
  }
  return shared.title;
}

void ForgetSharedMainWindowTitle() {
  SharedTitle& shared = Shared();
  std::lock_guard<std::mutex> lock(shared.mutex);
  shared.valid = false;
}

}  // namespace platform
