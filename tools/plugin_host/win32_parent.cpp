#include "win32_parent.h"

#include <windows.h>

#include <string>

#include "png_file.h"
#include "utf16_windows.h"

namespace kvhost {

namespace {

constexpr wchar_t kClassName[] = L"KvPluginHostWindow";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// The outer size of a window whose client area is width x height.
SIZE OuterSize(int width, int height) {
  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, kStyle, FALSE, 0);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

struct Win32ParentEvents {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32Parent*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_CLOSE) {
      // The editor is closed and the window destroyed by their owners; the host only learns that the user wants it.
      if (self != nullptr) self->closeRequested_ = true;
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
};

Win32Parent::Win32Parent(int width, int height, const std::string& title) : width_(width), height_(height) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Win32ParentEvents::Proc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);  // fails harmlessly when a previous window registered it
  const SIZE outer = OuterSize(width, height);
  HWND window = CreateWindowExW(0, kClassName, Utf8ToWide(title).c_str(), kStyle, 0, 0, outer.cx, outer.cy, nullptr,
                                nullptr, instance, nullptr);
  if (window == nullptr) return;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  window_ = window;
}

Win32Parent::~Win32Parent() {
  if (window_ != nullptr) DestroyWindow(static_cast<HWND>(window_));
}

void Win32Parent::Resize(int width, int height) {
  if (window_ == nullptr) return;
  width_ = width;
  height_ = height;
  const SIZE outer = OuterSize(width, height);
  // Asynchronous: a plug-in's own user-interface thread must not wait for this window's thread.
  SetWindowPos(static_cast<HWND>(window_), nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

void* Win32Parent::Child() const {
  return window_ != nullptr ? GetWindow(static_cast<HWND>(window_), GW_CHILD) : nullptr;
}

Win32Parent::Image Win32Parent::Capture(std::string* error) const {
  auto fail = [error](const char* text) {
    if (error != nullptr) *error = text;
    return Image();
  };
  if (window_ == nullptr) return fail("no window");
  const HWND window = static_cast<HWND>(window_);
  RECT client{};
  GetClientRect(window, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return fail("the window has no client area");
  // The window's device context shows what is on screen in its client area, its children's drawing included.
  HDC windowDc = GetDC(window);
  HDC memoryDc = CreateCompatibleDC(windowDc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  Image image;
  if (bitmap != nullptr && bits != nullptr) {
    HGDIOBJ previous = SelectObject(memoryDc, bitmap);
    if (BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY)) {
      GdiFlush();
      // 32-bit DIB pixels are blue, green, red, unused from the lowest byte: 0x00RRGGBB words.
      const auto* words = static_cast<const std::uint32_t*>(bits);
      image.width = width;
      image.height = height;
      image.pixels.assign(words, words + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      for (std::uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFFu;
    }
    SelectObject(memoryDc, previous);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  DeleteDC(memoryDc);
  ReleaseDC(window, windowDc);
  if (image.pixels.empty()) return fail("the window's pixels could not be read");
  return image;
}

bool Win32Parent::Screenshot(const std::string& path, std::string* error) const {
  const Image image = Capture(error);
  if (image.pixels.empty()) return false;
  return WriteRgbPng(image.pixels.data(), image.width, image.height, path, error);
}

}  // namespace kvhost
