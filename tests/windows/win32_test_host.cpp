/*
 * Builds the host's three windows on one registered class, whose procedure finds its TestHost
 * through GWLP_USERDATA, and runs the message loop the tests wait in. Input helpers only queue
 * events through SendInput. They take effect when messages are dispatched in Pump or Until, which
 * is why Drag waits inside Until after each step. Focus and timer routing depend on which window a
 * message arrives at.
 */
#include "win32_test_host.h"

#include <algorithm>
#include <chrono>

namespace wintest {

namespace {

constexpr wchar_t kHostClass[] = L"KorvelinTestHost";
constexpr UINT kTakeFocusBack = WM_APP + 1;

void SendMouse(DWORD flags, LONG x = 0, LONG y = 0, DWORD data = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = x;
  input.mi.dy = y;
  input.mi.mouseData = data;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

// The pointer onto a client point of `window`, through the input queue (absolute, normalised to the screen).
void PointerTo(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  const int w = GetSystemMetrics(SM_CXSCREEN);
  const int h = GetSystemMetrics(SM_CYSCREEN);
  // The screen is mapped onto 0..65535 with rounding. For a 1920-pixel screen, x 0 gives 0, x 960
  // gives (960*65535 + 960) / 1919 = 32785, and x 1919 gives 65535.
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, static_cast<LONG>((p.x * 65535 + w / 2) / (w - 1)),
            static_cast<LONG>((p.y * 65535 + h / 2) / (h - 1)));
}

}  // namespace

TestHost::TestHost() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = kHostClass;
  RegisterClassExW(&wc);
  // `this` goes in as the create parameter, so Procedure can find the host from the first
  // WM_NCCREATE of every window.
  top_ = CreateWindowExW(0, kHostClass, L"Host window", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 900, 560, nullptr,
                         nullptr, wc.hInstance, this);
  container_ = CreateWindowExW(0, kHostClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 840, 468, top_,
                               nullptr, wc.hInstance, this);
  mixer_ = CreateWindowExW(0, kHostClass, L"Mixer", WS_OVERLAPPEDWINDOW, 1000, 700, 300, 200, nullptr, nullptr,
                           wc.hInstance, this);
  ResizeContainer(840, 468);
  // The mixer is shown without activation, so the host window below ends up in the foreground with
  // the keyboard.
  ShowWindow(mixer_, SW_SHOWNOACTIVATE);
  ShowWindow(top_, SW_SHOW);
  SetForegroundWindow(top_);
  SetFocus(top_);
  // Lets the creation, size and activation messages be handled before a test begins.
  Pump(100);
}

TestHost::~TestHost() {
  DestroyWindow(mixer_);
  // Destroying the host window also destroys the container and any editor window inside it. The
  // class is unregistered only after the windows are gone.
  DestroyWindow(top_);
  Pump(10);
  UnregisterClassW(kHostClass, GetModuleHandleW(nullptr));
}

void TestHost::ResizeContainer(int width, int height) {
  SetWindowPos(container_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r{0, 0, width, height};
  // Grows the client rect by the frame of an overlapped window with no menu, so the host window's
  // client area equals the container's size.
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
  SetWindowPos(top_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK TestHost::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  // Null for messages that come before WM_NCCREATE; those go straight to DefWindowProcW.
  auto* host = reinterpret_cast<TestHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (host != nullptr && message == WM_TIMER && hwnd == host->top_ && host->onTimer) {
    host->onTimer(wParam);
    return 0;
  }
  if (host != nullptr && message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_LBUTTONDOWN && hwnd == host->top_ &&
      host->pullsFocusBack) {
    // The SetFocus is posted, not done here, so it runs after the click has been handled and
    // overrides any focus the child took.
    PostMessageW(hwnd, kTakeFocusBack, 0, 0);
  }
  if (message == kTakeFocusBack) {
    SetFocus(hwnd);
    return 0;
  }
  if (host != nullptr && message == WM_LBUTTONDOWN && hwnd == host->mixer_) {
    SetFocus(hwnd);  // a host's control takes the keyboard when clicked
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void TestHost::Pump(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    MSG msg;
    // Drains every queued message first, so Pump(0) still handles what is waiting.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    // Sleeps until new messages arrive or at most 10 ms, never beyond the end.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left, 10)), QS_ALLINPUT);
  }
}

bool TestHost::Until(const std::function<bool()>& done, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // `done` is tested before the deadline, so a condition already met returns true even with 0 ms.
  // The last test may come up to one 10 ms pump past the end.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump(10);
  }
  return true;
}

void MoveTo(HWND window, int x, int y) {
  PointerTo(window, x, y);
}

void Click(HWND window, int x, int y) {
  PointerTo(window, x, y);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  SendMouse(MOUSEEVENTF_LEFTUP);
}

std::string TestHost::Drag(HWND window, int fromX, int fromY, int toX, int toY) {
  constexpr int kPatience = 20000;  // milliseconds; only a window that never answers waits this long
  // The system has the pointer over `window` (to a pixel: the absolute coordinates are normalised to the screen).
  const auto pointerOver = [window] {
    POINT at{};
    return GetCursorPos(&at) && WindowFromPoint(at) == window;
  };
  // Every input sent so far has been taken from this thread's queue and handled.
  const auto inputHandled = [] { return HIWORD(GetQueueStatus(QS_INPUT)) == 0; };
  PointerTo(window, fromX, fromY);
  if (!Until([&] { return pointerOver() && inputHandled(); }, kPatience)) return "the pointer never got there";
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  if (!Until([&] { return GetCapture() == window; }, kPatience)) return "the press took no capture";
  for (int i = 1; i <= 8; ++i) {
    // Eight steps along the line with integer division. From x 10 to x 90, the steps are 20, 30, …
    // 90, ending on the target.
    PointerTo(window, fromX + (toX - fromX) * i / 8, fromY + (toY - fromY) * i / 8);
    if (!Until(inputHandled, kPatience)) return "a move was never handled";
  }
  SendMouse(MOUSEEVENTF_LEFTUP);
  if (!Until([&] { return GetCapture() != window && inputHandled(); }, kPatience)) {
    return "the release did not give the capture back";
  }
  return {};
}

void Wheel(HWND window, int x, int y, int notches) {
  PointerTo(window, x, y);
  // A negative count becomes the two's-complement DWORD of, e.g., -120, which the wheel field
  // carries as a signed delta.
  SendMouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(notches * WHEEL_DELTA));
}

void TypeUnits(const std::u16string& text) {
  for (const char16_t unit : text) {
    INPUT keys[2]{};
    for (INPUT& key : keys) {
      key.type = INPUT_KEYBOARD;
      // With KEYEVENTF_UNICODE the unit travels in wScan and no virtual key is set.
      key.ki.wScan = unit;
      key.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
  }
}

void PressKey(WORD virtualKey) {
  INPUT keys[2]{};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = virtualKey;
  }
  // The down event keeps flags 0; only the second event is a release.
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

std::vector<std::uint32_t> Pixels(HWND window, int x, int y, int w, int h) {
  std::vector<std::uint32_t> out;
  const HDC source = GetDC(window);
  if (source == nullptr) return out;
  const HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  // A negative height makes a top-down DIB, so row 0 of the result is the top row of the
  // rectangle.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib != nullptr && bits != nullptr) {
    const HGDIOBJ previous = SelectObject(memory, dib);
    if (BitBlt(memory, 0, 0, w, h, source, x, y, SRCCOPY)) {
      // Completes any pending GDI drawing into the section before its bits are read.
      GdiFlush();
      const auto* p = static_cast<const std::uint32_t*>(bits);
      out.assign(p, p + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
      // Drops the top byte, which BI_RGB leaves undefined, leaving 0xRRGGBB.
      for (std::uint32_t& v : out) v &= 0xFFFFFFu;
    }
    SelectObject(memory, previous);
    DeleteObject(dib);
  }
  DeleteDC(memory);
  ReleaseDC(window, source);
  return out;
}

SIZE ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

std::wstring WinePath(const std::string& unixPath) {
  std::wstring out = L"Z:";
  // Each byte becomes one wchar_t of the same value and each '/' a '\'; "/tmp/a.dll" gives
  // L"Z:\tmp\a.dll".
  for (const char c : unixPath) out.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace wintest
