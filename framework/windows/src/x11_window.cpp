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

// The focus changes a click sets off (the window manager focusing the host's window, the host's toolkit passing the
// focus on to a window of its own) may reach the server after our own request for the keyboard. Within this time
// after our request, the host's own window taking the focus is that click's doing, and we take the focus again.
constexpr auto kClickFocusSettle = std::chrono::milliseconds(500);
constexpr int kMaxFocusRetakes = 3;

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

// The X pixel of a colour in the default colormap (black when it cannot be had).
unsigned long PixelOf(Display* display, int screen, vg::Color color) {
  auto channel = [](float v) { return static_cast<unsigned short>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); };
  XColor xc{};
  xc.red = channel(color.r);
  xc.green = channel(color.g);
  xc.blue = channel(color.b);
  xc.flags = DoRed | DoGreen | DoBlue;
  if (XAllocColor(display, DefaultColormap(display, screen), &xc) == 0) return BlackPixel(display, screen);
  return xc.pixel;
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
    // Finishing Cairo's device waits for the server, and reads what it still has to say: an error of an earlier
    // request (a shared-memory upload the server attached too late, on a busy machine) must not end the host.
    ErrorGuard guard;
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
    if (cursor != 0) XFreeCursor(display, cursor);
    if (window != 0) XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
  }
};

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
  // What the server shows of a newly exposed part before we draw it: the editor's background, never black.
  attributes.background_pixel = PixelOf(display, screen, graphics.BackgroundColor());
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
  window->requestedWidth_ = width;
  window->requestedHeight_ = height;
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
  if (holdsKeyboard_) {
    ErrorGuard guard;
    ReturnKeyboard();
  }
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
  // The window takes the host's size. The editor keeps its own at the top left; a larger window shows the
  // background beyond it, and a smaller one is asked again for the editor's size at the next frame.
  XResizeWindow(impl_->display, impl_->window, static_cast<unsigned int>(pixelWidth),
                static_cast<unsigned int>(pixelHeight));
  TakeWindowSize(pixelWidth, pixelHeight);
  XFlush(impl_->display);
}

void X11Window::FollowGraphicsSize() {
  const int width = PixelSizeOf(graphics_.Width(), graphics_.DrawScale());
  const int height = PixelSizeOf(graphics_.Height(), graphics_.DrawScale());
  const bool changed = width != requestedWidth_ || height != requestedHeight_;
  const bool clipped = pixelWidth_ < width || pixelHeight_ < height;
  if (!changed && !clipped) return;
  ErrorGuard guard;
  requestedWidth_ = width;
  requestedHeight_ = height;
  XResizeWindow(impl_->display, impl_->window, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
  TakeWindowSize(width, height);
  XFlush(impl_->display);
  if (hostResize_) hostResize_(width, height);
}

void X11Window::TakeWindowSize(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  if (pixelWidth == pixelWidth_ && pixelHeight == pixelHeight_) return;
  pixelWidth_ = pixelWidth;
  pixelHeight_ = pixelHeight;
  cairo_xlib_surface_set_size(impl_->surface, pixelWidth, pixelHeight);
  // The whole window is shown again, the editor where it lies and the background beyond it, once the events in hand
  // are handled (this may run inside an editor's resize).
  windowResized_ = true;
}

void X11Window::ProcessEvents() {
  ErrorGuard guard;
  Display* display = impl_->display;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    HandleEvent(&event);
    FollowTextEntry();
  }
  ApplyCursor();
  if (windowResized_) Draw(true);
}

void X11Window::Tick() {
  ErrorGuard guard;
  ProcessEvents();
  FollowTextEntry();  // an entry may also open or close from the plug-in's side
  FollowGraphicsSize();
  Draw(false);
}

void X11Window::FollowTextEntry() {
  const bool entryOpen = graphics_.GetTextEntry() != nullptr;
  if (entryOpen == holdsKeyboard_) return;
  if (!entryOpen) {
    // Closed by Enter, Escape or a click.
    ReturnKeyboard();
    return;
  }
  // An embedded window gets the keyboard only when it asks. The host's window (or PointerRoot) gets it back later; a
  // keyboard we had already is not ours to hand on.
  holdsKeyboard_ = true;
  focusBefore_ = 0;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(impl_->display, &focus, &revert);
  if (focus == impl_->window) return;
  focusBefore_ = focus == None ? PointerRoot : focus;
  revertBefore_ = revert;
  focusTakenAt_ = std::chrono::steady_clock::now();
  focusRetakes_ = 0;
  RequestKeyboard();
}

void X11Window::ReturnKeyboard() {
  holdsKeyboard_ = false;
  Display* display = impl_->display;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // Something else may have taken the keyboard meanwhile; then it stays there.
  if (focus != impl_->window || focusBefore_ == 0) return;
  Window back = focusBefore_;
  XWindowAttributes attributes;
  if (back != PointerRoot && XGetWindowAttributes(display, back, &attributes) == 0) back = PointerRoot;
  XSetInputFocus(display, back, revertBefore_, CurrentTime);
  XFlush(display);
}

bool X11Window::LosesKeyboard(const void* raw) {
  const XFocusChangeEvent& e = *static_cast<const XFocusChangeEvent*>(raw);
  // The pointer's focus moving (the focus on PointerRoot or on an ancestor, the pointer in us) and the focus moving
  // into a child of ours leave our keyboard where it is. A click makes both: the window manager and the host's
  // toolkit pass the focus to the host's window before our own request takes it.
  if (e.detail == NotifyPointer || e.detail == NotifyInferior) return false;
  // Our own request, taking the focus for an entry.
  if (focusRequestSerial_ != 0 && e.serial == focusRequestSerial_) return false;
  // The same focus changes arriving after our request: the keyboard is taken again, a few times at most, so that a
  // host that insists keeps it.
  if (holdsKeyboard_ && std::chrono::steady_clock::now() - focusTakenAt_ < kClickFocusSettle &&
      focusRetakes_ < kMaxFocusRetakes && FocusInOwnTopLevel()) {
    ++focusRetakes_;
    RequestKeyboard();
    return false;
  }
  return true;
}

void X11Window::RequestKeyboard() {
  Display* display = impl_->display;
  focusRequestSerial_ = NextRequest(display);
  XSetInputFocus(display, impl_->window, RevertToParent, CurrentTime);
  // A round trip at once: the focus events that later changes cause carry a later serial than our request's.
  XSync(display, False);
}

bool X11Window::FocusInOwnTopLevel() const {
  Display* display = impl_->display;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == None || focus == PointerRoot) return false;
  // Our top-level: the ancestor just below the root (the window manager's frame when there is one).
  auto parentOf = [display](Window w, Window* root) {
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, w, root, &parent, &children, &count) == 0) return Window{0};
    if (children != nullptr) XFree(children);
    return parent;
  };
  Window root = 0;
  Window top = impl_->window;
  for (Window up = parentOf(top, &root); up != 0 && up != root; up = parentOf(up, &root)) top = up;
  for (Window w = focus; w != 0 && w != root; w = parentOf(w, &root)) {
    if (w == top) return true;
  }
  return false;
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
      if (event.xfocus.window == impl_->window && LosesKeyboard(&event.xfocus)) {
        holdsKeyboard_ = false;  // someone else has it now: nothing to hand back
        graphics_.OnFocusLost();
      }
      break;
    case ConfigureNotify:
      if (event.xconfigure.window == impl_->window) TakeWindowSize(event.xconfigure.width, event.xconfigure.height);
      break;
    default:
      break;
  }
}

void X11Window::Draw(bool all) {
  all = all || windowResized_;
  windowResized_ = false;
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
  // A new image (another size or scale) or a new window size: what lies beyond the editor is shown again too.
  if (all) PresentBeyondImage();
}

void X11Window::PresentBeyondImage() {
  if (image_ == nullptr) return;
  const int w = image_->Width();
  const int h = image_->Height();
  if (pixelWidth_ > w) Present(w, 0, pixelWidth_ - w, pixelHeight_);
  if (pixelHeight_ > h) Present(0, h, std::min(w, pixelWidth_), pixelHeight_ - h);
}

void X11Window::Present(int x, int y, int w, int h) {
  if (image_ == nullptr || w <= 0 || h <= 0) return;
  cairo_t* cr = cairo_create(impl_->surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_source_surface(cr, image_->Surface(), 0, 0);
  cairo_rectangle(cr, 0, 0, image_->Width(), image_->Height());
  cairo_fill(cr);
  // Beyond the image: a host's window larger than the editor shows the editor's background there.
  const int iw = image_->Width();
  const int ih = image_->Height();
  if (x + w > iw || y + h > ih) {
    const vg::Color bg = graphics_.BackgroundColor();
    cairo_set_source_rgb(cr, bg.r, bg.g, bg.b);
    cairo_rectangle(cr, iw, 0, std::max(0, pixelWidth_ - iw), pixelHeight_);
    cairo_rectangle(cr, 0, ih, iw, std::max(0, pixelHeight_ - ih));
    cairo_fill(cr);
  }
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
