/*
 * Creates throwaway top-level windows for tests and destroys them at the end of their scope, all
 * under one window class registered on first use. The constructor pumps pending messages, so the
 * window system's replies to creating and showing a window are handled before the test reads it
 * back.
 */
#include "win32_test_window.h"

#include <stdexcept>

namespace win32_test {
namespace {

const wchar_t* WindowClass() {
  // A static local initialises once, so the class is registered at most once per process.
  // RegisterClassW's result is not checked, so a failure only shows later as a failed
  // CreateWindowExW.
  static const wchar_t* name = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KvPlatformTestWindow";
    RegisterClassW(&windowClass);
    return windowClass.lpszClassName;
  }();
  return name;
}

}  // namespace

TestWindow::TestWindow(const wchar_t* title, int x, int y, int width, int height, bool shown) {
  window_ = CreateWindowExW(0, WindowClass(), title, WS_OVERLAPPEDWINDOW, x, y, width, height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw std::runtime_error("CreateWindowExW failed (no display?)");
  // SW_SHOWNOACTIVATE shows the window without taking focus from the test runner.
  if (shown) ShowWindow(window_, SW_SHOWNOACTIVATE);
  PumpMessages();
}

TestWindow::~TestWindow() { DestroyWindow(window_); }

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace win32_test
