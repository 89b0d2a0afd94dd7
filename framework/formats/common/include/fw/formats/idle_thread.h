#pragma once
// The wrapper's own idle timer, for hosts that offer none (no CLAP timer-support, no VST3 run loop): a thread that
// calls a function every period with UiMutex() held, so that the ticks stay in the user-interface context.
//
// [main-thread] Start and Stop. Stop waits for a tick in progress, so it must not be called with UiMutex() held (the
// wrappers stop their idle thread before they take it).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace fw {

class IdleThread {
 public:
  IdleThread() = default;
  ~IdleThread() { Stop(); }
  IdleThread(const IdleThread&) = delete;
  IdleThread& operator=(const IdleThread&) = delete;

  // Starts ticking (a running thread is stopped first). `tick` runs on the thread and must outlive it.
  void Start(std::function<void()> tick, std::chrono::milliseconds period);
  // Stops the thread and waits for it; no tick runs after it returns.
  void Stop();
  bool Running() const { return thread_.joinable(); }

 private:
  void Run(std::chrono::milliseconds period);

  std::function<void()> tick_;
  std::thread thread_;
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stop_ = false;
};

}  // namespace fw
