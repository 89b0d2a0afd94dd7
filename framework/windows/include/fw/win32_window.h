#pragma once
// The editor's window inside a Windows host: a Win32 child window of the host's HWND (VST3 "HWND", CLAP "win32"). It
// shows a Graphics at its draw scale (design size x scale in pixels): the vg frame is drawn straight into a DIB
// section and only the dirty areas are blitted to the window. Mouse, wheel, keys, typed characters and focus become
// the Graphics' entry points in design units. It follows the Graphics' size as the X11 window does: when the editor
// is resized or rescaled (corner grip, compact/full switch, a restored scale) the window takes the new pixel size and
// tells the host through a callback. A host may still give the window another size: the editor then stays at the top
// left at its own size, the rest shows the Graphics' background colour and takes no clicks. The DPI is the host's:
// the window neither asks for nor changes a DPI awareness, and its pixels are the host's pixels.
//
// Mouse: a press captures the mouse until its release (a capture the system takes away ends the press where no control
// acts); the pointer's shape follows the Graphics' cursor request (arrow, I-beam, hand, the grip's diagonal).
// Typing: while a text entry is open the window holds the keyboard focus, taken when the entry opens and handed back
// to the window that had it when the entry closes. Enter, Escape, a click elsewhere or a real loss of the focus close
// the entry; a host that pulls the focus back to its own window just after the click that opened the entry is
// answered by taking it again, a few times at most. WM_CHAR's UTF-16 units are joined into characters (surrogate
// pairs included).
//
// Threads: the window belongs to the thread that opens it (the host's UI thread), whose message loop is the host's;
// every message it handles takes `uiMutex` (the wrapper's user-interface context), and Tick and the other members are
// called with it held. [main-thread]. The Graphics is borrowed and must outlive the window.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "fw/graphics.h"
#include "fw/pixel_size.h"
#include "fw/utf16_typing.h"

namespace fw {

class Win32Window {
 public:
  // The window's new pixel size, for the host to follow.
  using HostResizeFunc = std::function<void(int pixelWidth, int pixelHeight)>;

  // Creates and shows the window as a child of `parent` (an HWND). Null when the parent is not a window.
  static std::unique_ptr<Win32Window> Open(Graphics& graphics, void* parent, HostResizeFunc hostResize,
                                           std::recursive_mutex& uiMutex);
  ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // The window's HWND; null once the host destroyed it with its parent.
  void* Handle() const;
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  static int PixelSizeOf(int design, float scale) { return WindowPixelSize(design, scale); }

  // One frame: the keyboard as the text entry wants it, the size the Graphics asks for, then the dirty areas drawn
  // and shown.
  void Tick();
  // The host gave the window another size (VST3 onSize): the window takes it.
  void SetHostSize(int pixelWidth, int pixelHeight);
  void Show(bool visible);
  // A wheel turn the host passes on (VST3 onWheel), in notches: used when the pointer is over the window. True when
  // it was.
  bool HostWheel(float notches);

  // The message procedure's body, with `uiMutex` held. [main-thread]
  std::intptr_t HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, bool& handled);

 private:
  struct Impl;
  Win32Window(Graphics& graphics, std::unique_ptr<Impl> impl, HostResizeFunc hostResize, std::recursive_mutex& uiMutex);

  void FollowGraphicsSize();
  void TakeWindowSize(int pixelWidth, int pixelHeight);
  // Brings the DIB to the Graphics' pixel size and scale; true when it is new (everything must be drawn).
  bool PrepareImage();
  // Draws what is dirty (everything when `all`) into the DIB and has those areas blitted at once.
  void Draw(bool all);
  void Paint();
  void ApplyCursor(bool now);
  void FollowTextEntry();
  void RequestKeyboard();
  void ReturnKeyboard();
  // Whether a loss of the focus to `next` ends the open entry: not when the host takes the focus back just after the
  // click that opened it (then the focus is taken again).
  bool LosesKeyboard(void* next);
  void MouseButton(bool down, bool left, bool doubleClick, std::intptr_t lParam, std::uintptr_t wParam);
  float ToDesign(int pixel) const { return static_cast<float>(pixel) / graphics_.DrawScale(); }

  Graphics& graphics_;
  std::unique_ptr<Impl> impl_;
  HostResizeFunc hostResize_;
  std::recursive_mutex& uiMutex_;
  int pixelWidth_ = 0;  // the window's size now
  int pixelHeight_ = 0;
  int requestedWidth_ = 0;  // the size last asked for, the Graphics' own
  int requestedHeight_ = 0;
  std::unique_ptr<vg::Image> image_;  // drawn straight into the DIB's pixels
  float imageScale_ = 0.0f;
  bool buttonHeld_ = false;
  bool trackingLeave_ = false;
  float lastX_ = 0.0f;
  float lastY_ = 0.0f;
  Cursor cursor_ = Cursor::kArrow;
  Utf16Typing typing_;
  bool holdsKeyboard_ = false;   // we took the focus for an open entry
  void* focusBefore_ = nullptr;  // the window that had it then; null: it was ours already
  std::chrono::steady_clock::time_point focusTakenAt_;
  int focusRetakes_ = 0;
};

}  // namespace fw
