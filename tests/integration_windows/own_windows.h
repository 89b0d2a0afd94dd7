#pragma once
// Top-level windows of the test's own process, as a DAW's main window and its other windows are: made on the
// calling thread (the host's user-interface thread, whose message loop serves them), or on a thread of their own
// that makes and destroys windows without pause, or on a thread that stops answering messages (a hung window).
// [main-thread] except where a class says otherwise.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace winintegration {

class OwnWindow {
 public:
  enum class Show { kNormal, kMinimised, kMaximised, kHidden };
  // A window whose outer rectangle, restored, is width x height pixels at (x, y). A maximised one is not shown (see
  // own_windows.cpp); hidden windows count as well.
  OwnWindow(const std::wstring& title, int width, int height, Show show, int x = 20, int y = 20);
  ~OwnWindow();
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;

  HWND Handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// [thread-safe] Makes and destroys titled (hidden) windows of this process on a thread of its own, as fast as it can,
// from construction until destruction: windows that die while someone enumerates them.
class WindowChurn {
 public:
  WindowChurn(const std::wstring& title, int width, int height);
  ~WindowChurn();
  WindowChurn(const WindowChurn&) = delete;
  WindowChurn& operator=(const WindowChurn&) = delete;

  long Made() const { return made_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> made_{0};
  std::thread thread_;
};

// [thread-safe] A window of this process whose thread stops answering messages once the window is made, until the
// object is destroyed or a minute has passed: a sent message (WM_GETTEXT from GetWindowTextW) waits for it as long.
class HungWindow {
 public:
  HungWindow(const std::wstring& title, int width, int height);
  ~HungWindow();
  HungWindow(const HungWindow&) = delete;
  HungWindow& operator=(const HungWindow&) = delete;

  HWND Handle() const { return window_; }
  // Whether its thread answers messages again.
  bool Answering() const { return answering_; }

 private:
  HANDLE release_;
  HWND window_ = nullptr;
  std::atomic<bool> answering_{false};
  std::thread thread_;
};

}  // namespace winintegration
