// The host's own Win32 window that a plug-in's editor becomes a child of, as a Windows DAW's plug-in window is: a
// shown top-level window whose client area follows the size the editor asks for. Closing it (its close box, Alt+F4)
// only marks it; it lives until destroyed. Its pixels are read from its device context, children included.
//
// [main-thread] Create and destroy it on the thread that pumps its messages (MainLoop). Resize, Width and Height may
// be called from any thread (a plug-in with a user-interface thread of its own asks from there).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace kvhost {

class Win32Parent {
 public:
  Win32Parent(int width, int height, const std::string& title);
  ~Win32Parent();
  Win32Parent(const Win32Parent&) = delete;
  Win32Parent& operator=(const Win32Parent&) = delete;

  bool Ok() const { return window_ != nullptr; }
  // The window's HWND.
  void* Handle() const { return window_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Gives the client area width x height pixels.
  void Resize(int width, int height);
  // The first child window (the editor's), nullptr when there is none.
  void* Child() const;
  bool CloseRequested() const { return closeRequested_; }

  // The client area's pixels as the window shows them, the editor's included: width x height 0x00RRGGBB words, row
  // by row.
  struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
  };
  // No pixels, with the reason, when they cannot be read.
  Image Capture(std::string* error = nullptr) const;
  bool Screenshot(const std::string& path, std::string* error) const;

 private:
  friend struct Win32ParentEvents;  // the window procedure

  void* window_ = nullptr;
  std::atomic<int> width_{0};
  std::atomic<int> height_{0};
  std::atomic<bool> closeRequested_{false};
};

}  // namespace kvhost
