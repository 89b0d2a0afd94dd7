#include "platform/main_window.h"

#include <cstdint>
#include <mutex>

#include "platform/plugin_thread.h"

namespace platform {
namespace {

// The last lookup of the process. It belongs to the services and the display it was made with.
struct SharedTitle {
  std::mutex mutex;
  bool valid = false;
  double at = 0.0;
  std::uint64_t services = 0;
  std::string display;
  std::string title;
};

SharedTitle& Shared() {
  static SharedTitle shared;
  return shared;
}

}  // namespace

int ChooseMainWindow(const std::vector<TopLevelWindow>& windows) {
  int best = -1;
  std::int64_t bestArea = 0;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const TopLevelWindow& w = windows[i];
    if (w.title.empty()) continue;
    const ScreenRect& r = (w.maximised || !w.normalRectKnown) ? w.shownRect : w.normalRect;
    std::int64_t area = (r.bottom - r.top) * (r.right - r.left);
    if (area > bestArea) {
      bestArea = area;
      best = static_cast<int>(i);
    }
  }
  return best;
}

std::string FindMainWindowTitle() {
  std::vector<TopLevelWindow> windows = Services::Current().OwnTopLevelWindows();
  int best = ChooseMainWindow(windows);
  if (best < 0) return {};
  const std::string& title = windows[static_cast<std::size_t>(best)].title;
  return title.substr(0, title.find('\0'));
}

std::optional<std::string> SharedMainWindowTitle(double now) {
  const std::uint64_t services = Services::InstallGeneration();
  std::string display = Services::Current().GetEnv("DISPLAY").value_or("");
  SharedTitle& shared = Shared();
  std::lock_guard<std::mutex> lock(shared.mutex);
  const bool fresh = shared.valid && shared.services == services && shared.display == display &&
                     now - shared.at < kSharedTitlePeriod && now >= shared.at;
  if (fresh) return shared.title;
  if (OnPluginThread()) return std::nullopt;
  // The lookup runs under the lock: callers that arrive meanwhile wait for its answer instead of asking again.
  shared.title = FindMainWindowTitle();
  shared.at = now;
  shared.services = services;
  shared.display = std::move(display);
  shared.valid = true;
  return shared.title;
}

void ForgetSharedMainWindowTitle() {
  SharedTitle& shared = Shared();
  std::lock_guard<std::mutex> lock(shared.mutex);
  shared.valid = false;
}

}  // namespace platform
