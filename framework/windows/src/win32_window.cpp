#include "fw/win32_window.h"

#include "fw/win32_api.h"  // first: <windows.h> as the framework uses it

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "fw/abi_guard.h"
#include "fw/win32_window_class.h"

namespace fw {

namespace {

// Sent to ourselves to take the keyboard again once the host's own focus change is over.
constexpr UINT kRetakeKeyboard = WM_APP + 0x4B;

// A host that moves the focus back to its own window after the click that opened an entry (a toolkit restoring
// "its" focus) does so at once; within this time, and a few times at most, the focus is taken again.
constexpr auto kClickFocusSettle = std::chrono::milliseconds(500);
constexpr int kMaxFocusRetakes = 3;

// Double clicks as messages of their own; the whole window is shown again when its size changes.
Win32WindowClass editorClass(L"KorvelinEditorWindow", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);

HINSTANCE OwnModule() {
  return static_cast<HINSTANCE>(Win32WindowClass::OwnModule());
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

COLORREF ColorRefOf(vg::Color color) {
  auto channel = [](float v) { return static_cast<BYTE>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return RGB(channel(color.r), channel(color.g), channel(color.b));
}

LPCWSTR CursorShapeOf(Cursor cursor) {
  switch (cursor) {
    case Cursor::kIBeam:
      return IDC_IBEAM;
    case Cursor::kHand:
      return IDC_HAND;
    case Cursor::kSizeNWSE:
      return IDC_SIZENWSE;
    case Cursor::kArrow:
      break;
  }
  return IDC_ARROW;
}

bool KeyOf(WPARAM vk, Key& key) {
  switch (vk) {
    case VK_RETURN:
      key = Key::kEnter;
      return true;
    case VK_ESCAPE:
      key = Key::kEscape;
      return true;
    case VK_BACK:
      key = Key::kBackspace;
      return true;
    case VK_DELETE:
      key = Key::kDelete;
      return true;
    case VK_LEFT:
      key = Key::kLeft;
      return true;
    case VK_RIGHT:
      key = Key::kRight;
      return true;
    case VK_HOME:
      key = Key::kHome;
      return true;
    case VK_END:
      key = Key::kEnd;
      return true;
    default:
      return false;
  }
}

MouseMod ModOf(WPARAM keys, bool left, bool right) {
  MouseMod mod;
  mod.left = left;
  mod.right = right;
  mod.shift = (keys & MK_SHIFT) != 0;
  mod.ctrl = (keys & MK_CONTROL) != 0;
  mod.alt = GetKeyState(VK_MENU) < 0;
  return mod;
}

}  // namespace

struct Win32Window::Impl {
  HWND hwnd = nullptr;
  bool ownsClass = false;
  HDC memory = nullptr;  // holds the DIB for blitting
  HBITMAP dib = nullptr;
  HGDIOBJ previousBitmap = nullptr;
  void* bits = nullptr;
  int dibWidth = 0;
  int dibHeight = 0;

  void FreeDib() {
    if (memory != nullptr && previousBitmap != nullptr) SelectObject(memory, previousBitmap);
    previousBitmap = nullptr;
    if (dib != nullptr) DeleteObject(dib);
    dib = nullptr;
    bits = nullptr;
    dibWidth = 0;
    dibHeight = 0;
  }

  // A top-down 32-bit DIB: its rows are Cairo's ARGB32 (premultiplied BGRA in memory), which GDI blits as BGRX.
  bool MakeDib(int width, int height) {
    FreeDib();
    if (memory == nullptr) memory = CreateCompatibleDC(nullptr);
    if (memory == nullptr) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib == nullptr || bits == nullptr) {
      dib = nullptr;
      bits = nullptr;
      return false;
    }
    previousBitmap = SelectObject(memory, dib);
    dibWidth = width;
    dibHeight = height;
    return true;
  }

  ~Impl() {
    FreeDib();
    if (memory != nullptr) DeleteDC(memory);
    if (hwnd != nullptr) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      DestroyWindow(hwnd);
    }
    if (ownsClass) editorClass.Release();
  }
};

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window != nullptr) {
    bool handled = false;
    // No exception may unwind into the host's message loop.
    const LRESULT result = AbiGuard(
        LRESULT{0}, [&] { return static_cast<LRESULT>(window->HandleMessage(message, wParam, lParam, handled)); });
    if (handled) return result;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

std::unique_ptr<Win32Window> Win32Window::Open(Graphics& graphics, void* parent, HostResizeFunc hostResize,
                                               std::recursive_mutex& uiMutex) {
  const HWND parentWindow = static_cast<HWND>(parent);
  if (parentWindow == nullptr || IsWindow(parentWindow) == 0) return nullptr;
  auto impl = std::make_unique<Impl>();
  if (!editorClass.Acquire(WindowProc)) return nullptr;
  impl->ownsClass = true;
  std::unique_ptr<Win32Window> window(new Win32Window(graphics, std::move(impl), std::move(hostResize), uiMutex));
  const int width = PixelSizeOf(graphics.Width(), graphics.DrawScale());
  const int height = PixelSizeOf(graphics.Height(), graphics.DrawScale());
  window->pixelWidth_ = width;
  window->pixelHeight_ = height;
  window->requestedWidth_ = width;
  window->requestedHeight_ = height;
  std::lock_guard<std::recursive_mutex> lock(uiMutex);
  const HWND hwnd = CreateWindowExW(0, editorClass.Name(), L"QV Korvelin Free",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, width, height,
                                    parentWindow, nullptr, OwnModule(), window.get());
  if (hwnd == nullptr) return nullptr;
  window->impl_->hwnd = hwnd;
  window->Draw(true);
  return window;
}

Win32Window::Win32Window(Graphics& graphics, std::unique_ptr<Impl> impl, HostResizeFunc hostResize,
                         std::recursive_mutex& uiMutex)
    : graphics_(graphics), impl_(std::move(impl)), hostResize_(std::move(hostResize)), uiMutex_(uiMutex) {
  // A resize asked of the Graphics with the host window (corner grip, view switch) is followed at once.
  graphics_.SetHostResizeFunc([this](int, int) { FollowGraphicsSize(); });
  graphics_.SetAllControlsDirty();
}

Win32Window::~Win32Window() {
  std::lock_guard<std::recursive_mutex> lock(uiMutex_);
  graphics_.SetHostResizeFunc(nullptr);
  if (holdsKeyboard_) ReturnKeyboard();
  if (impl_->hwnd != nullptr && GetCapture() == impl_->hwnd) {
    buttonHeld_ = false;
    ReleaseCapture();
  }
  image_.reset();
  impl_.reset();
}

void* Win32Window::Handle() const {
  return impl_->hwnd;
}

void Win32Window::Show(bool visible) {
  if (impl_->hwnd != nullptr) ShowWindow(impl_->hwnd, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Window::SetHostSize(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0 || impl_->hwnd == nullptr) return;
  if (pixelWidth == pixelWidth_ && pixelHeight == pixelHeight_) return;
  // The window takes the host's size. The editor keeps its own at the top left; a larger window shows the
  // background beyond it, and a smaller one is asked again for the editor's size at the next frame.
  SetWindowPos(impl_->hwnd, nullptr, 0, 0, pixelWidth, pixelHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  TakeWindowSize(pixelWidth, pixelHeight);
}

void Win32Window::FollowGraphicsSize() {
  const int width = PixelSizeOf(graphics_.Width(), graphics_.DrawScale());
  const int height = PixelSizeOf(graphics_.Height(), graphics_.DrawScale());
  const bool changed = width != requestedWidth_ || height != requestedHeight_;
  const bool clipped = pixelWidth_ < width || pixelHeight_ < height;
  if ((!changed && !clipped) || impl_->hwnd == nullptr) return;
  requestedWidth_ = width;
  requestedHeight_ = height;
  SetWindowPos(impl_->hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  TakeWindowSize(width, height);
  if (hostResize_) hostResize_(width, height);
}

void Win32Window::TakeWindowSize(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  pixelWidth_ = pixelWidth;
  pixelHeight_ = pixelHeight;
}

void Win32Window::Tick() {
  if (impl_->hwnd == nullptr) return;
  FollowTextEntry();  // an entry may also open or close from the plug-in's side
  FollowGraphicsSize();
  Draw(false);
}

bool Win32Window::PrepareImage() {
  const float scale = graphics_.DrawScale();
  const int width = PixelSizeOf(graphics_.Width(), scale);
  const int height = PixelSizeOf(graphics_.Height(), scale);
  if (image_ != nullptr && impl_->dibWidth == width && impl_->dibHeight == height && imageScale_ == scale) {
    return false;
  }
  image_.reset();
  if (!impl_->MakeDib(width, height)) return false;
  image_ = std::make_unique<vg::Image>(static_cast<std::uint8_t*>(impl_->bits), width, height, width * 4);
  imageScale_ = scale;
  return true;
}

void Win32Window::Draw(bool all) {
  if (impl_->hwnd == nullptr) return;
  all = PrepareImage() || all;
  if (image_ == nullptr || (!all && !graphics_.IsDirty())) return;
  GdiFlush();  // GDI is done with the DIB before Cairo writes into it
  const std::vector<vg::PixelBox> boxes = graphics_.Draw(*image_, imageScale_, all);
  // Only the boxes drawn are blitted: nothing changed, nothing sent to the screen.
  if (all) {
    InvalidateRect(impl_->hwnd, nullptr, FALSE);
  } else {
    for (const vg::PixelBox& box : boxes) {
      const RECT r{box.x0, box.y0, box.x1, box.y1};
      InvalidateRect(impl_->hwnd, &r, FALSE);
    }
  }
  UpdateWindow(impl_->hwnd);
}

void Win32Window::Paint() {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(impl_->hwnd, &ps);
  if (dc == nullptr) return;
  // A part exposed before the first frame (or after a new size or scale) is drawn whole first.
  if (image_ == nullptr || PrepareImage()) {
    if (image_ != nullptr) {
      GdiFlush();
      graphics_.Draw(*image_, imageScale_, true);
    }
  }
  const RECT& p = ps.rcPaint;
  const int iw = image_ != nullptr ? impl_->dibWidth : 0;
  const int ih = image_ != nullptr ? impl_->dibHeight : 0;
  // The DC's clip is the update region: only what was invalidated reaches the screen.
  if (iw > 0 && p.left < iw && p.top < ih) {
    const int w = std::min<int>(p.right, iw) - p.left;
    const int h = std::min<int>(p.bottom, ih) - p.top;
    BitBlt(dc, p.left, p.top, w, h, impl_->memory, p.left, p.top, SRCCOPY);
  }
  // Beyond the image: a host's window larger than the editor shows the editor's background there.
  if (p.right > iw || p.bottom > ih) {
    const HBRUSH brush = CreateSolidBrush(ColorRefOf(graphics_.BackgroundColor()));
    const RECT right{std::max<LONG>(p.left, iw), p.top, p.right, p.bottom};
    const RECT below{p.left, std::max<LONG>(p.top, ih), std::min<LONG>(p.right, iw), p.bottom};
    if (right.right > right.left && right.bottom > right.top) FillRect(dc, &right, brush);
    if (below.right > below.left && below.bottom > below.top) FillRect(dc, &below, brush);
    DeleteObject(brush);
  }
  EndPaint(impl_->hwnd, &ps);
}

void Win32Window::ApplyCursor(bool now) {
  const Cursor wanted = graphics_.GetMouseCursor();
  if (wanted == cursor_ && !now) return;
  cursor_ = wanted;
  // The shape is set at once when the pointer is ours; otherwise WM_SETCURSOR sets it when it comes.
  POINT p{};
  GetCursorPos(&p);
  if (GetCapture() == impl_->hwnd || WindowFromPoint(p) == impl_->hwnd)
    SetCursor(LoadCursorW(nullptr, CursorShapeOf(cursor_)));
}

void Win32Window::FollowTextEntry() {
  const bool entryOpen = graphics_.GetTextEntry() != nullptr;
  if (entryOpen == holdsKeyboard_ || impl_->hwnd == nullptr) return;
  if (!entryOpen) {
    // Closed by Enter, Escape or a click.
    ReturnKeyboard();
    return;
  }
  // A child window gets the keyboard only when it asks; the window that had it gets it back later. A keyboard we
  // had already is not ours to hand on.
  holdsKeyboard_ = true;
  const HWND focus = GetFocus();
  focusBefore_ = focus == impl_->hwnd ? nullptr : (focus != nullptr ? focus : GetAncestor(impl_->hwnd, GA_ROOT));
  focusTakenAt_ = std::chrono::steady_clock::now();
  focusRetakes_ = 0;
  if (focusBefore_ != nullptr) RequestKeyboard();
}

void Win32Window::RequestKeyboard() {
  SetFocus(impl_->hwnd);
}

void Win32Window::ReturnKeyboard() {
  holdsKeyboard_ = false;
  const HWND back = static_cast<HWND>(focusBefore_);
  focusBefore_ = nullptr;
  // Something else may have taken the keyboard meanwhile; then it stays there.
  if (back == nullptr || impl_->hwnd == nullptr || GetFocus() != impl_->hwnd || IsWindow(back) == 0) return;
  SetFocus(back);  // holdsKeyboard_ is already off: the WM_KILLFOCUS this sends is not a loss
}

bool Win32Window::LosesKeyboard(void* nextFocus) {
  const HWND next = static_cast<HWND>(nextFocus);
  // A press elsewhere moved the focus: the user's own choice. (A press on us is the click that opened the entry.)
  POINT pointer{};
  GetCursorPos(&pointer);
  const bool pressed = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
  if (pressed && WindowFromPoint(pointer) != impl_->hwnd) return true;
  // The host's own window taking the focus back just after our click opened the entry: taken again, a few times
  // at most, so that a host that insists keeps it.
  const bool ownTopLevel = next != nullptr && GetAncestor(next, GA_ROOT) == GetAncestor(impl_->hwnd, GA_ROOT);
  if (ownTopLevel && std::chrono::steady_clock::now() - focusTakenAt_ < kClickFocusSettle &&
      focusRetakes_ < kMaxFocusRetakes) {
    ++focusRetakes_;
    PostMessageW(impl_->hwnd, kRetakeKeyboard, 0, 0);
    return false;
  }
  return true;
}

bool Win32Window::HostWheel(float notches) {
  if (impl_->hwnd == nullptr) return false;
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(impl_->hwnd, &p);
  if (p.x < 0 || p.y < 0 || p.x >= pixelWidth_ || p.y >= pixelHeight_) return false;
  graphics_.OnMouseWheel(ToDesign(p.x), ToDesign(p.y), notches);
  FollowTextEntry();
  Draw(false);
  return true;
}

void Win32Window::MouseButton(bool down, bool left, bool doubleClick, std::intptr_t lParam, std::uintptr_t wParam) {
  const float x = ToDesign(GET_X_LPARAM(lParam));
  const float y = ToDesign(GET_Y_LPARAM(lParam));
  const MouseMod mod = ModOf(wParam, left, !left);
  if (down) {
    buttonHeld_ = true;
    lastX_ = x;
    lastY_ = y;
    SetCapture(impl_->hwnd);
    if (doubleClick) {
      graphics_.OnMouseDblClick(x, y, mod);
    } else {
      graphics_.OnMouseDown(x, y, mod);
    }
    return;
  }
  if (!buttonHeld_) return;
  buttonHeld_ = false;  // before the capture goes: its WM_CAPTURECHANGED is ours
  if (GetCapture() == impl_->hwnd) ReleaseCapture();
  graphics_.OnMouseUp(x, y, mod);
}

std::intptr_t Win32Window::HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, bool& handled) {
  std::lock_guard<std::recursive_mutex> lock(uiMutex_);
  const HWND hwnd = impl_->hwnd;
  handled = true;
  switch (message) {
    case WM_PAINT:
      if (hwnd == nullptr) {
        handled = false;
        return 0;
      }
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel is painted
    case WM_SIZE:
      TakeWindowSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) != HTCLIENT) {
        handled = false;
        return 0;
      }
      SetCursor(LoadCursorW(nullptr, CursorShapeOf(cursor_)));
      return TRUE;
    case WM_MOUSEMOVE: {
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
        trackingLeave_ = TrackMouseEvent(&track) != 0;
      }
      const float x = ToDesign(GET_X_LPARAM(lParam));
      const float y = ToDesign(GET_Y_LPARAM(lParam));
      const bool left = (wParam & MK_LBUTTON) != 0;
      const bool right = (wParam & MK_RBUTTON) != 0;
      if (buttonHeld_ && (left || right)) {
        graphics_.OnMouseDrag(x, y, x - lastX_, y - lastY_, ModOf(wParam, left, right));
      } else {
        graphics_.OnMouseMove(x, y, ModOf(wParam, false, false));
      }
      lastX_ = x;
      lastY_ = y;
      break;
    }
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      if (!buttonHeld_) graphics_.OnMouseLeave();
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      // Only the left button's double click is one; the right's is another press.
      MouseButton(true, message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK, message == WM_LBUTTONDBLCLK, lParam,
                  wParam);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      MouseButton(false, message == WM_LBUTTONUP, false, lParam, wParam);
      break;
    case WM_CAPTURECHANGED:
      // The system took the capture during a press (another window, a menu): the press ends where no control acts.
      if (buttonHeld_) {
        buttonHeld_ = false;
        graphics_.OnMouseUp(-1.0f, -1.0f, ModOf(0, true, false));
      }
      break;
    case WM_MOUSEWHEEL: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};  // screen coordinates
      ScreenToClient(hwnd, &p);
      const float notches = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
      graphics_.OnMouseWheel(ToDesign(p.x), ToDesign(p.y), notches, ModOf(GET_KEYSTATE_WPARAM(wParam), false, false));
      break;
    }
    case WM_GETDLGCODE:
      // A host's dialog manager must not take Enter, Escape or Tab from an open entry.
      return graphics_.GetTextEntry() != nullptr ? DLGC_WANTALLKEYS | DLGC_WANTCHARS : 0;
    case WM_KEYDOWN: {
      Key key = Key::kOther;
      if (graphics_.GetTextEntry() == nullptr || !KeyOf(wParam, key)) {
        handled = false;
        return 0;
      }
      graphics_.OnKeyDown(key);
      break;
    }
    case WM_CHAR: {
      if (graphics_.GetTextEntry() == nullptr) {
        handled = false;
        return 0;
      }
      const std::string text = typing_.Feed(static_cast<char16_t>(wParam));
      if (!text.empty()) graphics_.OnTextInput(text);
      break;
    }
    case WM_UNICHAR:
      if (wParam == UNICODE_NOCHAR) return TRUE;  // yes, we take UTF-32 characters
      if (graphics_.GetTextEntry() != nullptr && wParam >= 0x20 && wParam <= 0x10FFFF &&
          !(wParam >= 0xD800 && wParam <= 0xDFFF) && !(wParam >= 0x7F && wParam < 0xA0)) {
        std::string text;
        AppendUtf8(text, static_cast<char32_t>(wParam));
        graphics_.OnTextInput(text);
      }
      break;
    case kRetakeKeyboard:
      if (holdsKeyboard_ && GetFocus() != hwnd) RequestKeyboard();
      return 0;
    case WM_KILLFOCUS:
      if (holdsKeyboard_ && LosesKeyboard(reinterpret_cast<HWND>(wParam))) {
        holdsKeyboard_ = false;  // someone else has it now: nothing to hand back
        focusBefore_ = nullptr;
        graphics_.OnFocusLost();
      }
      break;
    case WM_NCDESTROY:
      // The host destroyed our window with its own: nothing of it is used again.
      impl_->hwnd = nullptr;
      holdsKeyboard_ = false;
      handled = false;
      return 0;
    default:
      handled = false;
      return 0;
  }
  // After every input: the keyboard follows the entry, the pointer's shape the request, and what changed is shown.
  if (impl_->hwnd != nullptr && message != WM_PAINT) {
    FollowTextEntry();
    ApplyCursor(false);
    if (graphics_.IsDirty() && message != WM_SIZE) Draw(false);
  }
  return 0;
}

}  // namespace fw
