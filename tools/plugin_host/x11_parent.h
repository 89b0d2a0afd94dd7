// The host's own X11 window that a plug-in's editor embeds into, as a DAW's plug-in window is: a mapped top-level
// window on the display named by DISPLAY. It follows the size the editor asks for, sends synthetic clicks to the
// editor's window (tests) and writes what the screen shows of it to a PNG file.
//
// Keeping the focus (FocusMode::kKeepsFocus) makes it behave as a GTK host such as Ardour does: the keyboard focus
// lives on a small focus window of its own, the window manager's WM_TAKE_FOCUS (sent on every click into the window)
// moves it back there, and the editor's window has the keyboard only while it takes it. The host's events are then
// handled by ProcessEvents, which the host's loop calls when Fd is readable.
//
// [main-thread] One thread at a time, except Resize, Width and Height: a plug-in that runs its own user-interface
// thread asks for its window's size from there (xcb connections are thread-safe).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

typedef struct xcb_connection_t xcb_connection_t;

namespace kvhost {

class X11Parent {
 public:
  enum class FocusMode { kPlain, kKeepsFocus };

  X11Parent(int width, int height, const std::string& title, FocusMode focus = FocusMode::kPlain);
  ~X11Parent();
  X11Parent(const X11Parent&) = delete;
  X11Parent& operator=(const X11Parent&) = delete;

  // False when the display could not be opened.
  bool Ok() const { return window_ != 0; }
  unsigned long Id() const { return window_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Resize(int width, int height);
  // The first child window (the editor's), 0 when there is none.
  unsigned long Child() const;
  // A left click (press, then release) at pixel (x, y) of the editor's window. False when there is no child. Each
  // click is a single one: its event time is a second after the previous click's, so two never make a double click.
  bool Click(int x, int y);
  // The window's pixels as the screen shows them, the editor's included: width x height 0x00RRGGBB words, row by row.
  struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
  };
  // No pixels, with the reason, when they cannot be read.
  Image Capture(std::string* error = nullptr) const;
  // Writes the window's pixels as PNG. False with the reason when it cannot.
  bool Screenshot(const std::string& path, std::string* error) const;

  // The connection's descriptor, readable when events wait, and their handling (the focus mode's work).
  int Fd() const;
  void ProcessEvents();
  // The window that holds the keyboard focus while the host keeps it (0 in the plain mode).
  unsigned long FocusWindow() const { return focusWindow_; }

 private:
  void TakeFocus(std::uint32_t time);

  xcb_connection_t* connection_ = nullptr;
  unsigned long window_ = 0;
  unsigned long focusWindow_ = 0;
  std::uint32_t takeFocusAtom_ = 0;
  std::atomic<int> width_{0};
  std::atomic<int> height_{0};
  std::uint32_t clickTime_ = 0;  // event time of the last click, in milliseconds
};

}  // namespace kvhost
