#pragma once
// The wrapper's own idle timer, for hosts that offer none (no CLAP timer-support, no VST3 run loop). It calls a
// function every period with UiMutex() held, so that the ticks stay in the user-interface context.
//
// Linux: a thread of its own.
// Windows: no thread. Every Windows host has a UI thread with a message loop and calls the wrappers' main-thread
// entry points on it, so the ticks run there: a WM_TIMER of a message-only window made on the thread that calls Start
// (CLAP init, VST3 initialize). The host's modal loops (menus, dialogs, a window being dragged) dispatch it too.
//
// [main-thread] Start and Stop. Stop waits for a tick in progress, so it must not be called with UiMutex() held (the
// wrappers stop their idle timer before they take it). On Windows Start and Stop belong on the same thread; a Stop
// from another thread still guarantees that no tick runs after it returns, and leaves the window to its own thread to
// destroy.

#include <chrono>
#include <functional>
#include <memory>

#ifndef _WIN32
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace fw {

class IdleThread {
 public:
  IdleThread() = default;
  ~IdleThread() { Stop(); }
  IdleThread(const IdleThread&) = delete;
  IdleThread& operator=(const IdleThread&) = delete;

  // Starts ticking (a running timer is stopped first). `tick` runs in the user-interface context and must outlive
  // the timer.
  void Start(std::function<void()> tick, std::chrono::milliseconds period);
  // Stops the timer; no tick runs after it returns.
  void Stop();
  bool Running() const;

#ifdef _WIN32
  struct TimerWindow;  // the timer's window and what it calls (idle_thread_win32.cpp)
#endif

 private:
#ifdef _WIN32
  std::shared_ptr<TimerWindow> window_;  // shared with its window, which lets go of it when destroyed
#else
  void Run(std::chrono::milliseconds period);

  std::function<void()> tick_;
  std::thread thread_;
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stop_ = false;
#endif
};

}  // namespace fw
