#pragma once
// A window manager (openbox) on a test's X server, as a desktop has one: it reparents top-level windows into frames,
// gives them the focus and sends WM_TAKE_FOCUS on clicks. It runs for the object's lifetime and dies with the test
// process. [main-thread] of the test.

#include <sys/types.h>

#include <string>

namespace testing_support {

class WindowManager {
 public:
  // Starts openbox on `display` (":N") and waits, up to a deadline, until it manages the screen.
  explicit WindowManager(const std::string& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // False when openbox could not be started or did not take the screen in time.
  bool Running() const { return running_; }

 private:
  pid_t pid_ = -1;
  bool running_ = false;
};

}  // namespace testing_support
