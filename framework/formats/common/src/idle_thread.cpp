#include "fw/formats/idle_thread.h"

#include "fw/formats/ui_context.h"

namespace fw {

namespace {
// How long a tick waits for the user-interface context before it gives this tick up.
constexpr std::chrono::milliseconds kTickLockWait{5};
}  // namespace

void IdleThread::Start(std::function<void()> tick, std::chrono::milliseconds period) {
  Stop();
  tick_ = std::move(tick);
  stop_ = false;
  thread_ = std::thread([this, period] { Run(period); });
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
  using Clock = std::chrono::steady_clock;
  Clock::time_point due = Clock::now() + period;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(stopMutex_);
      if (stopSignal_.wait_until(lock, due, [this] { return stop_; })) return;
    }
    std::unique_lock<std::recursive_timed_mutex> ui(UiMutex(), std::defer_lock);
    if (ui.try_lock_for(kTickLockWait)) {
      bool stopping = false;
      {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping = stop_;
      }
      if (!stopping) tick_();
    }
    // A late tick does not make the following ones come faster.
    due += period;
    const Clock::time_point now = Clock::now();
    if (due < now) due = now + period;
  }
}

}  // namespace fw
