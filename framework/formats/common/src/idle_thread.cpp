#include "fw/formats/idle_thread.h"

#include <pthread.h>

#include <csignal>

#include "fw/abi_guard.h"
#include "fw/formats/ui_context.h"

namespace fw {

void IdleThread::Start(std::function<void()> tick, std::chrono::milliseconds period) {
  Stop();
  tick_ = std::move(tick);
  stop_ = false;
  thread_ = std::thread([this, period] { Run(period); });
}

bool IdleThread::Running() const {
  return thread_.joinable();
}

void IdleThread::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(stopMutex_);
    stop_ = true;
  }
  stopSignal_.notify_all();
  thread_.join();
}

void IdleThread::Run(std::chrono::milliseconds period) {
  // The editor's X connection is written on this thread: if its server goes away, the write must fail here (the
  // connection reports the error) instead of ending the host with SIGPIPE.
  sigset_t brokenPipe;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
  using Clock = std::chrono::steady_clock;
  Clock::time_point due = Clock::now() + period;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(stopMutex_);
      if (stopSignal_.wait_until(lock, due, [this] { return stop_; })) return;
    }
    {
      UiLock ui(UiMutex());
      bool stopping = false;
      {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping = stop_;
      }
      // An exception must not end the thread, and with it the process.
      if (!stopping) AbiGuard([this] { tick_(); });
    }
    // A late tick does not make the following ones come faster.
    due += period;
    const Clock::time_point now = Clock::now();
    if (due < now) due = now + period;
  }
}

}  // namespace fw
