#include "main_loop.h"

#include <poll.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace kvhost {

std::uint32_t MainLoop::AddTimer(std::uint32_t periodMs, TimerCallback callback) {
  const std::uint32_t period = std::max(periodMs, kMinPeriodMs);
  const std::uint32_t id = nextTimerId_++;
  timers_[id] = Timer{period, Clock::now() + std::chrono::milliseconds(period), std::move(callback)};
  return id;
}

bool MainLoop::RemoveTimer(std::uint32_t id) { return timers_.erase(id) == 1; }

bool MainLoop::AddFd(int fd, std::uint32_t flags, FdCallback callback) {
  if (fd < 0 || fds_.contains(fd)) return false;
  fds_[fd] = Watch{flags, std::move(callback)};
  return true;
}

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
  do {
    Iterate(deadline, true);
  } while (Clock::now() < deadline);
}

void MainLoop::RunOnce() { Iterate(Clock::now(), false); }

void MainLoop::Iterate(Clock::time_point deadline, bool wait) {
  // Sleep until the first due timer, a ready descriptor, a wake request or the deadline.
  auto until = deadline;
  for (const auto& [id, timer] : timers_) until = std::min(until, timer.due);
  std::vector<pollfd> polled;
  polled.reserve(fds_.size());
  for (const auto& [fd, watch] : fds_) {
    short events = 0;
    if (watch.flags & kRead) events = static_cast<short>(events | POLLIN);
    if (watch.flags & kWrite) events = static_cast<short>(events | POLLOUT);
    polled.push_back(pollfd{fd, events, 0});
  }
  const auto now = Clock::now();
  int timeoutMs = 0;
  if (wait && until > now && !wake_.load(std::memory_order_acquire)) {
    // Short slices keep wake requests from other threads prompt without a wake-up descriptor.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
    timeoutMs = static_cast<int>(std::min<long long>(left, 5));
  }
  if (!polled.empty()) {
    ::poll(polled.data(), polled.size(), timeoutMs);
  } else if (timeoutMs > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
  }
  wake_.store(false, std::memory_order_release);

  for (const auto& p : polled) {
    if (p.revents == 0) continue;
    std::uint32_t ready = 0;
    if (p.revents & POLLIN) ready |= kRead;
    if (p.revents & POLLOUT) ready |= kWrite;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) ready |= kError;
    const auto it = fds_.find(p.fd);
    if (it == fds_.end()) continue;  // removed by an earlier callback
    auto callback = it->second.callback;
    callback(p.fd, ready);
  }

  std::vector<std::uint32_t> due;
  const auto after = Clock::now();
  for (const auto& [id, timer] : timers_) {
    if (timer.due <= after) due.push_back(id);
  }
  for (const std::uint32_t id : due) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) continue;
    it->second.due = after + std::chrono::milliseconds(it->second.periodMs);
    auto callback = it->second.callback;
    ++timerCalls_;
    callback(id);
  }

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
