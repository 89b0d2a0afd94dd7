#pragma once
// Top-level windows made by a test on Windows (or under Wine), destroyed at the end of their scope.

#include <windows.h>

namespace win32_test {

class TestWindow {
 public:
  // An overlapped window of the given outer size at (x, y), shown or hidden.
  TestWindow(const wchar_t* title, int x, int y, int width, int height, bool shown);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND Handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// Handles the calling thread's pending messages (the window manager's answers to a show or a resize).
void PumpMessages();

}  // namespace win32_test
