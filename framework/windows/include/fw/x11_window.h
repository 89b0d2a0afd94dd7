#pragma once
// The editor's window inside a host: an X11 child window of the host's parent window (VST3 "X11EmbedWindowID", CLAP
// "x11"), with a connection of its own to the X server. It shows a Graphics at its draw scale (design size x scale
// in pixels), draws only what is dirty, and turns the X events into the Graphics' mouse, wheel, key, text and focus
// entry points in design units. It follows the Graphics' size: when the editor is resized or rescaled (corner grip,
// compact/full switch, a restored scale) the window takes the new pixel size and tells the host through a callback.
// A host may still give the window another size (a plug-in window that cannot be narrower than its toolbar): the
// editor then stays at the top left at its own size, the rest of the window shows the Graphics' background colour and
// takes no clicks.
//
// Typing: while a text entry is open the window holds the X input focus, taken when the entry opens and handed back
// to the window that had it when the entry closes. Enter, Escape, a click elsewhere or a real loss of the focus close
// the entry; the focus changes that come from the click itself (the pointer's focus, the host's window manager and
// toolkit passing the focus on, our own request) do not.
//
// The window has no thread or loop of its own. Whoever embeds it calls ProcessEvents when the connection's file
// descriptor (Fd) is readable, and Tick on a timer (30 times a second) to draw; Tick also reads pending events, so a
// host that watches no descriptor still gets them.
//
// [main-thread]: every member is called in the user-interface context, one call at a time. The Graphics is borrowed
// and must outlive the window.

#include <chrono>
#include <functional>
#include <memory>

#include "fw/graphics.h"
#include "fw/pixel_size.h"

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
  static int PixelSizeOf(int design, float scale) { return WindowPixelSize(design, scale); }

  // Handles every event waiting on the connection, without blocking.
  void ProcessEvents();
  // One frame: pending events, the size the Graphics asks for, then the dirty areas drawn and shown.
  void Tick();
  // The host gave the window another size (VST3 onSize): the window takes it.
  void SetHostSize(int pixelWidth, int pixelHeight);
  void Show(bool visible);

 private:
  struct Impl;
  explicit X11Window(Graphics& graphics, std::unique_ptr<Impl> impl, HostResizeFunc hostResize);

  void HandleEvent(const void* event);
  // Asks for the Graphics' pixel size (the window, then the host) when it changed, or when the window is smaller.
  void FollowGraphicsSize();
  // The window's size as the X server reports it (our resize, the host's, a ConfigureNotify); shown whole.
  void TakeWindowSize(int pixelWidth, int pixelHeight);
  void Draw(bool all);
  // Shows a rectangle of the window: the image where it reaches, the background colour beyond it.
  void Present(int x, int y, int w, int h);
  void PresentBeyondImage();
  void ApplyCursor();
  // The input focus follows the text entry: taken when one opens, handed back when it closes.
  void FollowTextEntry();
  // Whether a FocusOut of our window means the keyboard went elsewhere, not a focus change of the click's own.
  bool LosesKeyboard(const void* focusEvent);
  // Asks the X server for the keyboard focus; hands it back to the window that had it before.
  void RequestKeyboard();
  void ReturnKeyboard();
  // Whether the keyboard focus is now on a window of the host's top-level window that holds ours.
  bool FocusInOwnTopLevel() const;
  float ToDesign(int pixel) const { return static_cast<float>(pixel) / graphics_.DrawScale(); }

  Graphics& graphics_;
  std::unique_ptr<Impl> impl_;
  HostResizeFunc hostResize_;
  int pixelWidth_ = 0;  // the window's size now
  int pixelHeight_ = 0;
  int requestedWidth_ = 0;  // the size last asked for, the Graphics' own
  int requestedHeight_ = 0;
  std::unique_ptr<vg::Image> image_;
  float imageScale_ = 0.0f;
  bool buttonHeld_ = false;
  float lastX_ = 0.0f;
  float lastY_ = 0.0f;
  unsigned long lastPressTime_ = 0;
  int lastPressX_ = -100;
  int lastPressY_ = -100;
  Cursor cursor_ = Cursor::kArrow;
  bool windowResized_ = false;  // the next draw shows the whole window
  bool holdsKeyboard_ = false;        // we took the input focus for an open entry
  unsigned long focusBefore_ = 0;     // the window that had the focus then (an X window or PointerRoot); 0: none
  int revertBefore_ = 0;              // and its revert-to mode
  unsigned long focusRequestSerial_ = 0;  // the serial of our focus request: the events it caused carry it
  std::chrono::steady_clock::time_point focusTakenAt_;
  int focusRetakes_ = 0;  // how often the focus was taken again from the click's own focus changes
};

}  // namespace fw
