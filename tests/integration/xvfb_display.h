#pragma once
// A private X server (Xvfb) for the test's lifetime, and top-level windows on it that belong to this process, the
// way a DAW's main window does.

#include <xcb/xcb.h>

#include <string>

namespace integration {

class XvfbDisplay {
 public:
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // Empty when Xvfb could not start.
  const std::string& Name() const { return name_; }
  // A mapped top-level window of this process with the title (UTF-8), width x height pixels.
  bool AddOwnWindow(const std::string& title, int width, int height);

 private:
  void Start(int number);

  int pid_ = -1;
  std::string name_;
  xcb_connection_t* connection_ = nullptr;
};

}  // namespace integration
