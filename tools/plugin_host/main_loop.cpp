/*
 * Runs the platform-independent half of the main loop. Timers and hooks live in maps keyed by id.
 * Each Iterate picks a wait from the earliest timer and the deadline, lets the platform files wait
 * for and dispatch descriptors or messages, then fires the due timers and after them every hook.
 * RunFor repeats Iterate until its deadline, while RunOnce makes one pass that does not wait.
 * RequestWake only sets an atomic flag, which Iterate reads before waiting and clears after.
 */
#include "main_loop.h"

#include <algorithm>
#include <vector>

namespace kvhost {

std::uint32_t MainLoop::AddTimer(std::uint32_t periodMs, TimerCallback callback) {
  // A period of 0 becomes kMinPeriodMs (1 ms). The first firing is one period after now.
  const std::uint32_t period = std::max(periodMs, kMinPeriodMs);
  const std::uint32_t id = nextTimerId_++;
  timers_[id] = Timer{period, Clock::now() + std::chrono::milliseconds(period), std::move(callback)};
  return id;
}

bool MainLoop::RemoveTimer(std::uint32_t id) { return timers_.erase(id) == 1; }

bool MainLoop::ModifyFd(int fd, std::uint32_t flags) {
  const auto it = fds_.find(fd);
  if (it == fds_.end()) return false;
  it->second.flags = flags;
  return true;
}

bool MainLoop::RemoveFd(int fd) { return fds_.erase(fd) == 1; }

std::uint32_t MainLoop::AddHook(Hook hook) {
  const std::uint32_t id = nextHookId_++;
  hooks_[id] = std::move(hook);
  return id;
}

void MainLoop::RemoveHook(std::uint32_t id) { hooks_.erase(id); }

void MainLoop::RequestWake() { wake_.store(true, std::memory_order_release); }

void MainLoop::RunFor(std::chrono::milliseconds duration) {
  const auto deadline = Clock::now() + duration;
  // This is a do-while, so even a zero or negative duration makes one pass.
  do {
    Iterate(deadline, true);
  } while (Clock::now() < deadline);
}

void MainLoop::RunOnce() { Iterate(Clock::now(), false); }

void MainLoop::Iterate(Clock::time_point deadline, bool wait) {
  // Sleep until the first due timer, a ready descriptor or message, a wake request or the deadline.
  auto until = deadline;
  for (const auto& [id, timer] : timers_) until = std::min(until, timer.due);
  const auto now = Clock::now();
  int timeoutMs = 0;
  if (wait && until > now && !wake_.load(std::memory_order_acquire)) {
    // Short slices keep wake requests from other threads prompt without a wake-up descriptor.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
    // Example: a timer due in 12.4 ms gives 12 + 1 = 13, capped to a 5 ms slice. The +1 keeps the
    // truncated count from ending a short wait just before the timer is due.
    timeoutMs = static_cast<int>(std::min<long long>(left, 5));
  }
  WaitForSystem(timeoutMs);
  // The flag is cleared after the wait, so a request made before or during it is used up by this
  // pass, whose hooks then run.
  wake_.store(false, std::memory_order_release);
  DispatchSystem();

  // Due ids are collected first, so timers added by callbacks wait for a later pass. Each id is
  // looked up again because an earlier callback may have removed it.
  std::vector<std::uint32_t> due;
  const auto after = Clock::now();
  for (const auto& [id, timer] : timers_) {
    if (timer.due <= after) due.push_back(id);
  }
  for (const std::uint32_t id : due) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) continue;
    // The timer is rescheduled from this pass's time, not from its old due time, so a late pass
    // fires it once instead of catching up.
    it->second.due = after + std::chrono::milliseconds(it->second.periodMs);
    // The callback is copied so that a callback removing its own timer does not destroy the
    // function it is running in.
    auto callback = it->second.callback;
    ++timerCalls_;
    callback(id);
  }

  // Hooks are snapshotted by id in the same way: hooks added during this loop run on the next
  // pass, and removed ones are skipped.
  std::vector<std::uint32_t> hookIds;
  for (const auto& [id, hook] : hooks_) hookIds.push_back(id);
  for (const std::uint32_t id : hookIds) {
    const auto it = hooks_.find(id);
    if (it == hooks_.end()) continue;
    auto hook = it->second;
    hook();
  }
}

}  // namespace kvhost
