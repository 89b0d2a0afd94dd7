#pragma once
// Waiting on a condition with a deadline, for tests whose work runs on other threads (a plug-in's own idle thread, a
// window server): never a fixed sleep that a loaded machine outlasts.

#include <chrono>
#include <functional>

namespace testing_support {

// A generous deadline: it only ends a test that would otherwise wait forever, on a busy machine too.
inline constexpr std::chrono::milliseconds kWaitDeadline{20000};

// Checks `done` every `poll` until it holds or the deadline passes; whether it holds.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = kWaitDeadline,
               std::chrono::milliseconds poll = std::chrono::milliseconds(10));

}  // namespace testing_support
