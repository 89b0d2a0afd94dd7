#pragma once
// Counts what a real-time thread must not do, made by the current thread while a RealTimeGuard is alive: heap
// allocations and frees (the C allocators, through which operator new and delete go), locks (mutexes, their try and
// timed forms, reader-writer locks: std::mutex, std::shared_mutex and their relatives), yields and sleeps. The
// program interposes the C library's functions; it is linked with exported symbols so that plug-ins it loads with
// dlopen are counted too.
//
// Sanitizer builds bring their own allocator: there the allocations and frees are not counted (CountsAllocations()
// is false) and a test that relies on them must say it was skipped.
//
// Windows (MinGW) has no interposing of the C runtime: there the program replaces operator new and delete, so the
// C++ allocations and frees of the program and of what it links statically are counted; locks, yields and sleeps
// are not.

#include <cstddef>
#include <string>

namespace testing_support {

struct RealTimeFaults {
  std::size_t allocations = 0;
  std::size_t frees = 0;
  std::size_t locks = 0;
  std::size_t yields = 0;
  std::size_t sleeps = 0;

  bool None() const { return allocations + frees + locks + yields + sleeps == 0; }
  // "none", or the non-zero counts, such as "2 allocations, 1 lock".
  std::string Describe() const {
    std::string text;
    auto append = [&text](std::size_t count, const char* one, const char* many) {
      if (count == 0) return;
      if (!text.empty()) text += ", ";
      text += std::to_string(count) + " " + (count == 1 ? one : many);
    };
    append(allocations, "allocation", "allocations");
    append(frees, "free", "frees");
    append(locks, "lock", "locks");
    append(yields, "yield", "yields");
    append(sleeps, "sleep", "sleeps");
    return text.empty() ? "none" : text;
  }
};

class RealTimeGuard {
 public:
  RealTimeGuard();
  ~RealTimeGuard();
  RealTimeGuard(const RealTimeGuard&) = delete;
  RealTimeGuard& operator=(const RealTimeGuard&) = delete;

  // False in sanitizer builds, whose allocator must not be replaced: allocations and frees then stay 0.
  static bool CountsAllocations();
  // False on Windows, where locks, yields and sleeps are not counted.
  static bool CountsLocks();
  // What this thread did since the guard was made.
  RealTimeFaults Faults() const;
  std::size_t Allocations() const { return Faults().allocations; }
  std::size_t Locks() const { return Faults().locks; }
};

}  // namespace testing_support
