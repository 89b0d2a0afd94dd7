#include "fw/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "fw/utf8.h"

namespace fw {

namespace {

// Two presses of the left button this close in time (ms) and place (pixels) make a double click.
constexpr unsigned long kDoubleClickMs = 400;
constexpr int kDoubleClickSlop = 4;

// Xlib reports a failed request through a process-wide error handler that exits by default; a host's window that went
// away (and our child with it) must not take the host with it. Errors of our connection can only be read inside our
// own calls, so the handler that ignores them is installed for the length of each call and the host's put back.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

class ErrorGuard {
 public:
  ErrorGuard() : previous_(XSetErrorHandler(IgnoreXError)) {}
  ~ErrorGuard() { XSetErrorHandler(previous_); }
  ErrorGuard(const ErrorGuard&) = delete;
  ErrorGuard& operator=(const ErrorGuard&) = delete;

 private:
  XErrorHandler previous_;
};

std::string Utf8Of(unsigned long code) {
  std::string out;
  AppendUtf8(out, static_cast<char32_t>(code));
  return out;
}

// The character a key symbol types, 0 for none: Latin-1 symbols are their own code points, and symbols with the
// 0x01000000 bit carry a Unicode code point.
unsigned long CodePointOf(KeySym sym) {
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return sym;
  if ((sym & 0xFF000000UL) == 0x01000000UL) {
    const unsigned long code = sym & 0x00FFFFFFUL;
    if (code >= 0x20 && code <= 0x10FFFF && !(code >= 0x7F && code < 0xA0) && !(code >= 0xD800 && code <= 0xDFFF)) {
      return code;
    }
  }
  return 0;
}

bool KeyOf(KeySym sym, Key& key) {
  switch (sym) {
    case XK_Return:
    case XK_KP_Enter:
      key = Key::kEnter;
      return true;
    case XK_Escape:
      key = Key::kEscape;
      return true;
    case XK_BackSpace:
      key = Key::kBackspace;
      return true;
    case XK_Delete:
    case XK_KP_Delete:
      key = Key::kDelete;
      return true;
    case XK_Left:
    case XK_KP_Left:
      key = Key::kLeft;
      return true;
    case XK_Right:
    case XK_KP_Right:
      key = Key::kRight;
      return true;
    case XK_Home:
    case XK_KP_Home:
      key = Key::kHome;
      return true;
    case XK_End:
    case XK_KP_End:
      key = Key::kEnd;
      return true;
    default:
      return false;
  }
}

MouseMod ModOf(unsigned int state, bool left, bool right) {
  MouseMod mod;
  mod.left = left;
  mod.right = right;
  mod.shift = (state & ShiftMask) != 0;
  mod.ctrl = (state & ControlMask) != 0;
  mod.alt = (state & Mod1Mask) != 0;
  return mod;
}

unsigned int PointerShapeOf(Cursor cursor) {
  switch (cursor) {
    case Cursor::kIBeam:
      return XC_xterm;
    case Cursor::kHand:
      return XC_hand2;
    case Cursor::kSizeNWSE:
      return XC_bottom_right_corner;
    case Cursor::kArrow:
      break;
  }
  return XC_left_ptr;
}

}  // namespace

struct X11Window::Impl {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  cairo_surface_t* surface = nullptr;
  ::Cursor cursor = 0;

  ~Impl() {
    if (surface != nullptr) {
      // Cairo keeps state per X connection until its device is finished.
      cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(surface));
      cairo_surface_destroy(surface);
      if (device != nullptr) {
        cairo_device_finish(device);
        cairo_device_destroy(device);
      }
    }
    if (display == nullptr) return;
    ErrorGuard guard;
    if (cursor != 0) XFreeCursor(display, cursor);
    if (window != 0) XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
  }
};

int X11Window::PixelSizeOf(int design, float scale) {
  return std::max(1, static_cast<int>(std::ceil(static_cast<float>(design) * scale - 1e-4f)));
}

std::unique_ptr<X11Window> X11Window::Open(Graphics& graphics, unsigned long parent, HostResizeFunc hostResize) {
  auto impl = std::make_unique<Impl>();
  impl->display = XOpenDisplay(nullptr);
  if (impl->display == nullptr) return nullptr;
  ErrorGuard guard;
  Display* display = impl->display;
  XWindowAttributes parentAttributes;
  if (parent == 0 || XGetWindowAttributes(display, parent, &parentAttributes) == 0) return nullptr;

  const int screen = DefaultScreen(display);
  impl->visual = DefaultVisual(display, screen);
  const int width = PixelSizeOf(graphics.Width(), graphics.DrawScale());
  const int height = PixelSizeOf(graphics.Height(), graphics.DrawScale());
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, screen);
  attributes.border_pixel = 0;
  attributes.colormap = DefaultColormap(display, screen);
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
                          KeyPressMask | FocusChangeMask | StructureNotifyMask;
  impl->window = XCreateWindow(display, parent, 0, 0, static_cast<unsigned int>(width),
                               static_cast<unsigned int>(height), 0, DefaultDepth(display, screen), InputOutput,
                               impl->visual, CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
  if (impl->window == 0) return nullptr;

  // XEmbed: protocol version 0, mapped.
  const long embedInfo[2] = {0, 1};
  const Atom xembedInfo = XInternAtom(display, "_XEMBED_INFO", False);
  XChangeProperty(display, impl->window, xembedInfo, xembedInfo, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(embedInfo), 2);
  impl->surface = cairo_xlib_surface_create(display, impl->window, impl->visual, width, height);
  XMapWindow(display, impl->window);
  XSync(display, False);

  std::unique_ptr<X11Window> window(new X11Window(graphics, std::move(impl), std::move(hostResize)));
  window->pixelWidth_ = width;
  window->pixelHeight_ = height;
  return window;
}

X11Window::X11Window(Graphics& graphics, std::unique_ptr<Impl> impl, HostResizeFunc hostResize)
    : graphics_(graphics), impl_(std::move(impl)), hostResize_(std::move(hostResize)) {
  // A resize asked of the Graphics with the host window (corner grip, view switch) is followed at once.
  graphics_.SetHostResizeFunc([this](int, int) { FollowGraphicsSize(); });
  graphics_.SetAllControlsDirty();
}

X11Window::~X11Window() {
  graphics_.SetHostResizeFunc(nullptr);
  image_.reset();
}

unsigned long X11Window::Id() const {
  return impl_->window;
}

int X11Window::Fd() const {
  return ConnectionNumber(impl_->display);
}

void X11Window::Show(bool visible) {
  ErrorGuard guard;
  if (visible) {
    XMapWindow(impl_->display, impl_->window);
  } else {
    XUnmapWindow(impl_->display, impl_->window);
  }
  XFlush(impl_->display);
}

void X11Window::SetHostSize(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  if (pixelWidth == pixelWidth_ && pixelHeight == pixelHeight_) return;
  ErrorGuard guard;
  // The window takes the host's size; the editor brings itself back to its own size on its next idle step, and the
  // window then follows it (FollowGraphicsSize).
  pixelWidth_ = pixelWidth;
  pixelHeight_ = pixelHeight;
  XResizeWindow(impl_->display, impl_->window, static_cast<unsigned int>(pixelWidth),
                static_cast<unsigned int>(pixelHeight));
  cairo_xlib_surface_set_size(impl_->surface, pixelWidth, pixelHeight);
  XFlush(impl_->display);
}

void X11Window::FollowGraphicsSize() {
  const int width = PixelSizeOf(graphics_.Width(), graphics_.DrawScale());
  const int height = PixelSizeOf(graphics_.Height(), graphics_.DrawScale());
  if (width == pixelWidth_ && height == pixelHeight_) return;
  ErrorGuard guard;
  pixelWidth_ = width;
  pixelHeight_ = height;
  XResizeWindow(impl_->display, impl_->window, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
  cairo_xlib_surface_set_size(impl_->surface, width, height);
  XFlush(impl_->display);
  if (hostResize_) hostResize_(width, height);
}

void X11Window::ProcessEvents() {
  ErrorGuard guard;
  Display* display = impl_->display;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    HandleEvent(&event);
  }
  ApplyCursor();
}

void X11Window::Tick() {
  ErrorGuard guard;
  ProcessEvents();
  FollowGraphicsSize();
  Draw(false);
}

void X11Window::HandleEvent(const void* raw) {
  const XEvent& event = *static_cast<const XEvent*>(raw);
  switch (event.type) {
    case Expose: {
      const XExposeEvent& e = event.xexpose;
      if (image_ == nullptr) {
        Draw(true);
      } else {
        Present(e.x, e.y, e.width, e.height);
      }
      break;
    }
    case ButtonPress: {
      const XButtonEvent& e = event.xbutton;
      const float x = ToDesign(e.x);
      const float y = ToDesign(e.y);
      if (e.button == Button4 || e.button == Button5) {
        graphics_.OnMouseWheel(x, y, e.button == Button4 ? 1.0f : -1.0f, ModOf(e.state, false, false));
        break;
      }
      if (e.button != Button1 && e.button != Button3) break;
      const bool left = e.button == Button1;
      const MouseMod mod = ModOf(e.state, left, !left);
      const bool doubleClick = left && e.time - lastPressTime_ <= kDoubleClickMs &&
                               std::abs(e.x - lastPressX_) <= kDoubleClickSlop &&
                               std::abs(e.y - lastPressY_) <= kDoubleClickSlop;
      lastPressTime_ = left && !doubleClick ? e.time : 0;
      lastPressX_ = e.x;
      lastPressY_ = e.y;
      buttonHeld_ = true;
      lastX_ = x;
      lastY_ = y;
      if (doubleClick) {
        graphics_.OnMouseDblClick(x, y, mod);
      } else {
        graphics_.OnMouseDown(x, y, mod);
      }
      // Typing needs the keyboard: an embedded window gets it only when it asks.
      if (graphics_.GetTextEntry() != nullptr) {
        XSetInputFocus(impl_->display, impl_->window, RevertToParent, CurrentTime);
      }
      break;
    }
    case ButtonRelease: {
      const XButtonEvent& e = event.xbutton;
      if (e.button != Button1 && e.button != Button3) break;
      buttonHeld_ = false;
      graphics_.OnMouseUp(ToDesign(e.x), ToDesign(e.y), ModOf(e.state, e.button == Button1, e.button == Button3));
      break;
    }
    case MotionNotify: {
      const XMotionEvent& e = event.xmotion;
      const float x = ToDesign(e.x);
      const float y = ToDesign(e.y);
      const bool left = (e.state & Button1Mask) != 0;
      const bool right = (e.state & Button3Mask) != 0;
      if (buttonHeld_ && (left || right)) {
        graphics_.OnMouseDrag(x, y, x - lastX_, y - lastY_, ModOf(e.state, left, right));
      } else {
        buttonHeld_ = false;
        graphics_.OnMouseMove(x, y, ModOf(e.state, false, false));
      }
      lastX_ = x;
      lastY_ = y;
      break;
    }
    case LeaveNotify:
      if (!buttonHeld_) graphics_.OnMouseLeave();
      break;
    case KeyPress: {
      XKeyEvent e = event.xkey;
      char ignored[16];
      KeySym sym = 0;
      XLookupString(&e, ignored, sizeof ignored, &sym, nullptr);
      Key key = Key::kOther;
      if (KeyOf(sym, key)) {
        graphics_.OnKeyDown(key);
      } else if ((e.state & (ControlMask | Mod1Mask)) == 0) {
        if (const unsigned long code = CodePointOf(sym); code != 0) graphics_.OnTextInput(Utf8Of(code));
      }
      break;
    }
    case FocusOut:
      graphics_.OnFocusLost();
      break;
    default:
      break;
  }
}

void X11Window::Draw(bool all) {
  const float scale = graphics_.DrawScale();
  const int width = PixelSizeOf(graphics_.Width(), scale);
  const int height = PixelSizeOf(graphics_.Height(), scale);
  if (image_ == nullptr || image_->Width() != width || image_->Height() != height || imageScale_ != scale) {
    image_ = std::make_unique<vg::Image>(width, height);
    imageScale_ = scale;
    all = true;
  }
  if (!all && !graphics_.IsDirty()) return;
  // Only the boxes drawn are shown: nothing changed, nothing sent to the X server.
  for (const vg::PixelBox& box : graphics_.Draw(*image_, scale, all)) {
    Present(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
  }
}

void X11Window::Present(int x, int y, int w, int h) {
  if (image_ == nullptr || w <= 0 || h <= 0) return;
  cairo_t* cr = cairo_create(impl_->surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, image_->Surface(), 0, 0);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(impl_->surface);
  XFlush(impl_->display);
}

void X11Window::ApplyCursor() {
  const Cursor wanted = graphics_.GetMouseCursor();
  if (wanted == cursor_ && impl_->cursor != 0) return;
  Display* display = impl_->display;
  const ::Cursor shape = XCreateFontCursor(display, PointerShapeOf(wanted));
  XDefineCursor(display, impl_->window, shape);
  if (impl_->cursor != 0) XFreeCursor(display, impl_->cursor);
  impl_->cursor = shape;
  cursor_ = wanted;
  XFlush(display);
}

}  // namespace fw
