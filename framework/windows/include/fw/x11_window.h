#pragma once
// The editor's window inside a host: an X11 child window of the host's parent window (VST3 "X11EmbedWindowID", CLAP
// "x11"), with a connection of its own to the X server. It shows a Graphics at its draw scale (design size x scale
// in pixels), draws only what is dirty, and turns the X events into the Graphics' mouse, wheel, key, text and focus
// entry points in design units. It follows the Graphics' size: when the editor is resized or rescaled (corner grip,
// compact/full switch, a restored scale) the window takes the new pixel size and tells the host through a callback.
//
// The window has no thread or loop of its own. Whoever embeds it calls ProcessEvents when the connection's file
// descriptor (Fd) is readable, and Tick on a timer (30 times a second) to draw; Tick also reads pending events, so a
// host that watches no descriptor still gets them.
//
// [main-thread]: every member is called in the user-interface context, one call at a time. The Graphics is borrowed
// and must outlive the window.

#include <functional>
#include <memory>

#include "fw/graphics.h"

namespace fw {

class X11Window {
 public:
  // The window's new pixel size, for the host to follow.
  using HostResizeFunc = std::function<void(int pixelWidth, int pixelHeight)>;

  // Creates and maps the window as a child of `parent` (an X window id) on the display named by DISPLAY. Null when
  // the display cannot be opened or the parent does not exist.
  static std::unique_ptr<X11Window> Open(Graphics& graphics, unsigned long parent, HostResizeFunc hostResize);
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  unsigned long Id() const;
  // The X connection's descriptor: readable when events wait.
  int Fd() const;
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  // The pixel size the Graphics asks for now: its design size times its scale, rounded up.
  static int PixelSizeOf(int design, float scale);

  // Handles every event waiting on the connection, without blocking.
  void ProcessEvents();
  // One frame: pending events, the size the Graphics asks for, then the dirty areas drawn and shown.
  void Tick();
  // The host gave the window another size (VST3 onSize, CLAP set_size).
  void SetHostSize(int pixelWidth, int pixelHeight);
  void Show(bool visible);

 private:
  struct Impl;
  explicit X11Window(Graphics& graphics, std::unique_ptr<Impl> impl, HostResizeFunc hostResize);

  void HandleEvent(const void* event);
  // Brings the window and its image to the Graphics' pixel size; tells the host when it changed.
  void FollowGraphicsSize();
  void Draw(bool all);
  void Present(int x, int y, int w, int h);
  void ApplyCursor();
  float ToDesign(int pixel) const { return static_cast<float>(pixel) / graphics_.DrawScale(); }

  Graphics& graphics_;
  std::unique_ptr<Impl> impl_;
  HostResizeFunc hostResize_;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  std::unique_ptr<vg::Image> image_;
  float imageScale_ = 0.0f;
  bool buttonHeld_ = false;
  float lastX_ = 0.0f;
  float lastY_ = 0.0f;
  unsigned long lastPressTime_ = 0;
  int lastPressX_ = -100;
  int lastPressY_ = -100;
  Cursor cursor_ = Cursor::kArrow;
};

}  // namespace fw
