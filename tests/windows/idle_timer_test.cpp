// The wrappers' idle timer on Windows: a message-only window's timer on the thread that starts it, ticking in the
// user-interface context only while that thread runs its message loop, and stopped for good from any thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <windows.h>

#include "fw/formats/idle_thread.h"
#include "fw/formats/ui_context.h"

namespace {

void Pump(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// This process's idle-timer window. Other processes (other tests that load the DLLs) have theirs, and message-only
// windows are found across processes.
HWND TimerWindow() {
  for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, L"KorvelinIdleTimer", nullptr); window != nullptr;
       window = FindWindowExW(HWND_MESSAGE, window, L"KorvelinIdleTimer", nullptr)) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) return window;
  }
  return nullptr;
}

TEST(IdleTimer, TicksOnTheStartingThreadInTheUiContextOnlyWhileItsLoopRuns) {
  int ticks = 0;
  bool onThisThread = true;
  bool uiHeld = true;
  const DWORD self = GetCurrentThreadId();
  fw::IdleThread timer;
  timer.Start(
      [&] {
        ++ticks;
        onThisThread = onThisThread && GetCurrentThreadId() == self;
        // Another thread cannot take the user-interface mutex while a tick runs.
        bool taken = false;
        std::thread([&] {
          taken = fw::UiMutex().try_lock();
          if (taken) fw::UiMutex().unlock();
        }).join();
        uiHeld = uiHeld && !taken;
      },
      fw::kIdlePeriod);
  ASSERT_TRUE(timer.Running());
  ASSERT_NE(TimerWindow(), nullptr);
  Sleep(300);
  EXPECT_EQ(ticks, 0) << "a tick ran while the thread's loop did not";
  Pump(500);
  EXPECT_GE(ticks, 5);
  EXPECT_TRUE(onThisThread);
  EXPECT_TRUE(uiHeld);
  timer.Stop();
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(TimerWindow(), nullptr) << "stopped on its own thread: the window is gone at once";
}

TEST(IdleTimer, AStopFromAnotherThreadEndsTheTicksAndLeavesTheWindowToItsThread) {
  std::atomic<int> ticks{0};
  fw::IdleThread timer;
  timer.Start([&] { ++ticks; }, fw::kIdlePeriod);
  Pump(200);
  ASSERT_GT(ticks.load(), 0);
  std::thread([&] { timer.Stop(); }).join();
  const int atStop = ticks.load();
  ASSERT_NE(TimerWindow(), nullptr) << "only its own thread can destroy it";
  Pump(300);
  EXPECT_EQ(ticks.load(), atStop) << "a tick ran after Stop returned";
  EXPECT_EQ(TimerWindow(), nullptr) << "the window went when its thread ran its loop";
}

}  // namespace
