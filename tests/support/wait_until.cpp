/*
 * Polls `done` on the calling thread, sleeping `poll` between checks, until it holds or the
 * steady-clock deadline passes.
 */
#include "wait_until.h"

#include <thread>

namespace testing_support {

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline, std::chrono::milliseconds poll) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}

}  // namespace testing_support
