// The host's main-thread loop: periodic timers, watched file descriptors and "call me soon" requests, dispatched
// only while RunFor / RunOnce runs. It stands in for a DAW's GUI loop. On Windows it also pumps the thread's window
// messages (the editor's, the host window's, a plug-in's own timers) and watches no descriptors.
//
// [main-thread] Everything here runs on the thread that calls RunFor / RunOnce, except RequestWake, which is
// [thread-safe]. Callbacks may add or remove timers, watches and hooks (their own too) while being dispatched.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace kvhost {

class MainLoop {
 public:
  using Clock = std::chrono::steady_clock;
  using TimerCallback = std::function<void(std::uint32_t timerId)>;
  using FdCallback = std::function<void(int fd, std::uint32_t readyFlags)>;
  using Hook = std::function<void()>;

  // Watch flags (same bits as CLAP's posix-fd flags).
  static constexpr std::uint32_t kRead = 1u << 0;
  static constexpr std::uint32_t kWrite = 1u << 1;
  static constexpr std::uint32_t kError = 1u << 2;

  static constexpr std::uint32_t kMinPeriodMs = 1;

  // Returns a non-zero id, also passed to the callback. Periods below kMinPeriodMs are raised to it.
  std::uint32_t AddTimer(std::uint32_t periodMs, TimerCallback callback);
  bool RemoveTimer(std::uint32_t id);

  // One watch per descriptor; false if `fd` is negative or already watched (always false on Windows).
  bool AddFd(int fd, std::uint32_t flags, FdCallback callback);
  bool ModifyFd(int fd, std::uint32_t flags);
  bool RemoveFd(int fd);

  // Hooks run once per loop iteration (used for CLAP's requestCallback answers).
  std::uint32_t AddHook(Hook hook);
  void RemoveHook(std::uint32_t id);

  // [thread-safe] Makes a waiting RunFor iterate at once (the hooks then run).
  void RequestWake();

  // Runs the loop for `duration`, sleeping between due timers and ready descriptors.
  void RunFor(std::chrono::milliseconds duration);
  // Dispatches what is due now without waiting.
  void RunOnce();

  std::size_t TimerCount() const { return timers_.size(); }
  std::size_t FdCount() const { return fds_.size(); }
  std::uint64_t TimerCallsDispatched() const { return timerCalls_; }

 private:
  struct Timer {
    std::uint32_t periodMs;
    Clock::time_point due;
    TimerCallback callback;
  };
  struct Watch {
    std::uint32_t flags;
    FdCallback callback;
  };

  void Iterate(Clock::time_point deadline, bool wait);
  // The system's side of an iteration (main_loop_linux.cpp, main_loop_windows.cpp): wait at most `timeoutMs` (0: not
  // at all) for a watched descriptor (Linux) or a window message (Windows), then dispatch what became ready.
  void WaitForSystem(int timeoutMs);
  void DispatchSystem();

  std::map<std::uint32_t, Timer> timers_;
  std::map<int, Watch> fds_;
  std::map<std::uint32_t, Hook> hooks_;
  std::vector<std::pair<int, std::uint32_t>> ready_;  // descriptors the last wait found ready, with their flags
  std::uint32_t nextTimerId_ = 1;
  std::uint32_t nextHookId_ = 1;
  std::uint64_t timerCalls_ = 0;
  std::atomic<bool> wake_{false};
};

}  // namespace kvhost
