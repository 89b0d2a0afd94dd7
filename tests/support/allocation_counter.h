#pragma once
// Counts heap allocations and mutex locks made by the current thread while a RealTimeGuard is alive, to prove that
// the audio path does neither. The counting replaces the global operator new and wraps pthread_mutex_lock.

#include <cstddef>

namespace testing_support {

class RealTimeGuard {
 public:
  RealTimeGuard();
  ~RealTimeGuard();
  RealTimeGuard(const RealTimeGuard&) = delete;
  RealTimeGuard& operator=(const RealTimeGuard&) = delete;

  // False in sanitizer builds, whose allocator must not be replaced: Allocations() then stays 0.
  static bool CountsAllocations();
  std::size_t Allocations() const;
  std::size_t Locks() const;
};

}  // namespace testing_support
