#include "own_windows.h"

namespace winintegration {

namespace {

constexpr wchar_t kClassName[] = L"KvIntegrationOwnWindow";

const wchar_t* WindowClass() {
  static const ATOM atom = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass);
  }();
  return atom != 0 ? kClassName : nullptr;
}

HWND Make(const std::wstring& title, int x, int y, int width, int height, DWORD style = 0) {
  return CreateWindowExW(0, WindowClass(), title.c_str(), WS_OVERLAPPEDWINDOW | style, x, y, width, height, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

// A maximised window is made maximised and not shown: Wine leaves the resizing of a shown window to a window manager
// and, with none, keeps its restored size, while a window made with WS_MAXIMIZE gets the work area at once, as on
// Windows.
OwnWindow::OwnWindow(const std::wstring& title, int width, int height, Show show, int x, int y)
    : window_(Make(title, x, y, width, height, show == Show::kMaximised ? WS_MAXIMIZE : 0)) {
  if (window_ == nullptr) return;
  switch (show) {
    case Show::kNormal:
      ShowWindow(window_, SW_SHOWNORMAL);
      break;
    case Show::kMinimised:
      ShowWindow(window_, SW_SHOWMINIMIZED);
      break;
    case Show::kMaximised:
    case Show::kHidden:
      break;
  }
}

OwnWindow::~OwnWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

WindowChurn::WindowChurn(const std::wstring& title, int width, int height) {
  thread_ = std::thread([this, title, width, height] {
    while (!stop_.load()) {
      // Hidden: they count all the same, and Wine maps and unmaps a shown window slowly (it waits for a window
      // manager that may not be there).
      HWND window = Make(title, 40, 40, width, height);
      if (window != nullptr) {
        ++made_;
        DestroyWindow(window);
      }
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
  });
}

WindowChurn::~WindowChurn() {
  stop_ = true;
  thread_.join();
}

HungWindow::HungWindow(const std::wstring& title, int width, int height)
    : release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this, made, title, width, height] {
    window_ = Make(title, 60, 60, width, height);
    if (window_ != nullptr) ShowWindow(window_, SW_SHOWNOACTIVATE);
    SetEvent(made);
    // Hung: no message is taken until released, or for a minute (so that a lookup that waits for it ends at last and
    // its test fails rather than hangs).
    WaitForSingleObject(release_, 60'000);
    answering_ = true;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (window_ != nullptr) DestroyWindow(window_);
  });
  WaitForSingleObject(made, INFINITE);
  CloseHandle(made);
}

HungWindow::~HungWindow() {
  SetEvent(release_);
  thread_.join();
  CloseHandle(release_);
}

}  // namespace winintegration
