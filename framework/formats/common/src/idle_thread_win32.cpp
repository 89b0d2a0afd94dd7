// The idle timer on Windows: a WM_TIMER of a message-only window on the host's UI thread.
#include "fw/formats/idle_thread.h"

#include "fw/win32_api.h"

#include <atomic>

#include "fw/abi_guard.h"
#include "fw/formats/ui_context.h"
#include "fw/win32_window_class.h"

namespace fw {

struct IdleThread::TimerWindow {
  HWND hwnd = nullptr;
  DWORD thread = 0;
  std::function<void()> tick;
  // Set under UiMutex(): a tick that starts after it does nothing.
  std::atomic<bool> stopped{false};
};

namespace {

constexpr UINT_PTR kTimerId = 1;

Win32WindowClass timerClass(L"KorvelinIdleTimer", 0);

LRESULT CALLBACK TimerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* held = reinterpret_cast<std::shared_ptr<IdleThread::TimerWindow>*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_TIMER:
      if (held != nullptr && wParam == kTimerId) {
        UiLock ui(UiMutex());
        IdleThread::TimerWindow& timer = **held;
        // An exception must not reach the host's message loop.
        if (!timer.stopped.load()) AbiGuard([&timer] { timer.tick(); });
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);  // a Stop from another thread: the window goes on its own thread
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      delete held;
      timerClass.Release();
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void IdleThread::Start(std::function<void()> tick, std::chrono::milliseconds period) {
  Stop();
  if (!timerClass.Acquire(TimerProc)) return;
  auto timer = std::make_shared<TimerWindow>();
  timer->tick = std::move(tick);
  timer->thread = GetCurrentThreadId();
  auto* held = new std::shared_ptr<TimerWindow>(timer);
  // A message-only window: never shown, never enumerated, only there to receive the timer on this thread.
  timer->hwnd = CreateWindowExW(0, timerClass.Name(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                static_cast<HINSTANCE>(Win32WindowClass::OwnModule()), held);
  if (timer->hwnd == nullptr) {
    delete held;
    timerClass.Release();
    return;
  }
  SetTimer(timer->hwnd, kTimerId, static_cast<UINT>(period.count()), nullptr);
  window_ = std::move(timer);
}

void IdleThread::Stop() {
  if (window_ == nullptr) return;
  const std::shared_ptr<TimerWindow> timer = std::move(window_);
  window_.reset();
  {
    // A tick in progress ends first; none starts afterwards.
    UiLock ui(UiMutex());
    timer->stopped.store(true);
  }
  if (GetCurrentThreadId() == timer->thread) {
    DestroyWindow(timer->hwnd);
  } else {
    PostMessageW(timer->hwnd, WM_CLOSE, 0, 0);
  }
}

bool IdleThread::Running() const {
  return window_ != nullptr;
}

}  // namespace fw
