#pragma once
// A small Windows host for the editor tests: a top-level host window with a container child that the editor is
// opened in, a second top-level window of the host (a mixer window) to move the keyboard to, a message loop on the
// test's thread (the UI thread), real input through SendInput, and the pixels of a window. [main-thread]

#include <windows.h>  // the Windows build defines UNICODE and NOMINMAX for every file
#include <windowsx.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wintest {

// The host's windows and its message loop.
class TestHost {
 public:
  TestHost();
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  HWND TopLevel() const { return top_; }
  HWND Container() const { return container_; }
  HWND Mixer() const { return mixer_; }
  // The editor's window: the container's child.
  HWND Editor() const { return GetWindow(container_, GW_CHILD); }
  // The plug-in asked for a size: the container (and the host window around it) take it.
  void ResizeContainer(int width, int height);
  // The host takes the keyboard back to its own window just after a click on a child, as some toolkits restore
  // "their" focus: on WM_PARENTNOTIFY it posts itself a SetFocus of the host window.
  bool pullsFocusBack = false;
  // Called for WM_TIMER of the host window (host timers of a CLAP host).
  std::function<void(UINT_PTR id)> onTimer;

  // Presses on one point of `window` and releases on another, moving in steps, for a window that takes the capture
  // on the press. Input is routed when it is sent, to the window that has the capture then: so each step waits for
  // the window's state (the pointer there, the capture taken by the press, every move handled, the capture given
  // back by the release), never for a time, however slowly a loaded machine delivers. Empty when done, else the step
  // that never came.
  std::string Drag(HWND window, int fromX, int fromY, int toX, int toY);

  // Runs the message loop for `milliseconds`.
  void Pump(int milliseconds);
  // Runs the message loop until `done`, at most `milliseconds`; false when it never was.
  bool Until(const std::function<bool()>& done, int milliseconds = 5000);

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND top_ = nullptr;
  HWND container_ = nullptr;
  HWND mixer_ = nullptr;
};

// Real input, as the system's input queue delivers it. Positions are pixels of `window`'s client area.
void MoveTo(HWND window, int x, int y);
void Click(HWND window, int x, int y);
void Wheel(HWND window, int x, int y, int notches);
// Each UTF-16 unit as its own key (KEYEVENTF_UNICODE): a character beyond U+FFFF comes as two WM_CHAR.
void TypeUnits(const std::u16string& text);
void PressKey(WORD virtualKey);

// The window's client pixels in a rectangle, 0xRRGGBB each; empty when they cannot be read.
std::vector<std::uint32_t> Pixels(HWND window, int x, int y, int w, int h);
SIZE ClientSize(HWND window);

// A Unix path as Wine's Z: drive sees it.
std::wstring WinePath(const std::string& unixPath);

}  // namespace wintest
