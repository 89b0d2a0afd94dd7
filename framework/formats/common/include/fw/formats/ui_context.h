#pragma once
// The "user-interface context" of a deliverable: every call into a plug-in instance other than the audio block runs
// one at a time. Hosts call from their main thread; the wrappers' own idle threads and hosts that call from other
// threads are serialised by one mutex per deliverable (each deliverable links its own copy of this library with
// hidden symbols, so two deliverables in one process do not share it).
//
// Lock order: UiMutex() comes before every lock of the plug-in (the product's create lock, its registry and project
// mutexes). It is recursive so that a host answering one of our calls by calling back into the same instance on the
// same thread cannot deadlock. The audio thread never takes it.

#include <chrono>
#include <mutex>

namespace fw {

// [thread-safe]
std::recursive_mutex& UiMutex();

using UiLock = std::lock_guard<std::recursive_mutex>;

// The framework's idle tick: 20 ms, editor open or not.
inline constexpr std::chrono::milliseconds kIdlePeriod{20};

}  // namespace fw
