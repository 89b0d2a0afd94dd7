// The host's own X11 window that a plug-in's editor embeds into, as a DAW's plug-in window is: a mapped top-level
// window on the display named by DISPLAY. It follows the size the editor asks for, sends synthetic clicks to the
// editor's window (tests) and writes what the screen shows of it to a PNG file.
//
// [main-thread] One thread at a time, except Resize, Width and Height: a plug-in that runs its own user-interface
// thread asks for its window's size from there (xcb connections are thread-safe).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

typedef struct xcb_connection_t xcb_connection_t;

namespace kvhost {

class X11Parent {
 public:
  X11Parent(int width, int height, const std::string& title);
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
  // Writes the window's pixels, the editor's included, as PNG. False with the reason when it cannot.
  bool Screenshot(const std::string& path, std::string* error) const;

 private:
  xcb_connection_t* connection_ = nullptr;
  unsigned long window_ = 0;
  std::atomic<int> width_{0};
  std::atomic<int> height_{0};
  std::uint32_t clickTime_ = 0;  // event time of the last click, in milliseconds
};

}  // namespace kvhost
