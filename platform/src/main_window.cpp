/*
 * Picks the main window among the process's own top-level windows, the titled one with the largest
 * area, and returns its title cut at the first NUL.
 */
#include "platform/main_window.h"

#include <cstdint>

#include "shared_title.h"

namespace platform {

std::string detail::MainWindowTitleOf(Services& services) {
  std::vector<TopLevelWindow> windows = services.OwnTopLevelWindows();
  int best = ChooseMainWindow(windows);
  if (best < 0) return {};
  const std::string& title = windows[static_cast<std::size_t>(best)].title;
  return title.substr(0, title.find('\0'));
}

int ChooseMainWindow(const std::vector<TopLevelWindow>& windows) {
  int best = -1;
  std::int64_t bestArea = 0;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const TopLevelWindow& w = windows[i];
    if (w.title.empty()) continue;
    // A maximised window, or one whose restored rectangle is unknown, is measured as shown; others
    // by normalRect.
    const ScreenRect& r = (w.maximised || !w.normalRectKnown) ? w.shownRect : w.normalRect;
    std::int64_t area = (r.bottom - r.top) * (r.right - r.left);
    // A zero or negative area never beats the starting 0, and a tie keeps the earlier window.
    if (area > bestArea) {
      bestArea = area;
      best = static_cast<int>(i);
    }
  }
  return best;
}

std::string FindMainWindowTitle() {
  return detail::MainWindowTitleOf(Services::Current());
}

}  // namespace platform
