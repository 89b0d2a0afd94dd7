// The main loop's wait on Linux: poll() on the watched descriptors, or a plain sleep when none is watched.
#include <poll.h>

#include <thread>

#include "main_loop.h"

namespace kvhost {

bool MainLoop::AddFd(int fd, std::uint32_t flags, FdCallback callback) {
  // Negative descriptors are refused, and so is a second watch on the same descriptor; ModifyFd
  // changes the flags of an existing watch.
  if (fd < 0 || fds_.contains(fd)) return false;
  fds_[fd] = Watch{flags, std::move(callback)};
  return true;
}

void MainLoop::WaitForSystem(int timeoutMs) {
  ready_.clear();
  std::vector<pollfd> polled;
  polled.reserve(fds_.size());
  for (const auto& [fd, watch] : fds_) {
    // kError needs no request bit, because poll reports POLLERR, POLLHUP and POLLNVAL whether or
    // not they were asked for.
    short events = 0;
    if (watch.flags & kRead) events = static_cast<short>(events | POLLIN);
    if (watch.flags & kWrite) events = static_cast<short>(events | POLLOUT);
    polled.push_back(pollfd{fd, events, 0});
  }
  // With no watches, poll is skipped and the timeout becomes a plain sleep. A zero timeout then
  // returns at once.
  if (!polled.empty()) {
    ::poll(polled.data(), polled.size(), timeoutMs);
  } else if (timeoutMs > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
  }
  for (const auto& p : polled) {
    if (p.revents == 0) continue;
    std::uint32_t ready = 0;
    if (p.revents & POLLIN) ready |= kRead;
    if (p.revents & POLLOUT) ready |= kWrite;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) ready |= kError;
    // Only readiness is recorded here; DispatchSystem calls the callbacks afterwards.
    ready_.emplace_back(p.fd, ready);
  }
}

void MainLoop::DispatchSystem() {
  for (const auto& [fd, ready] : ready_) {
    const auto it = fds_.find(fd);
    if (it == fds_.end()) continue;  // removed by an earlier callback
    // The callback is copied so that one which removes its own watch keeps running.
    auto callback = it->second.callback;
    callback(fd, ready);
  }
}

}  // namespace kvhost
