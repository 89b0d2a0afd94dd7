#pragma once
// A lock for the whole process, such as a deliverable's create lock: a critical section on Windows, a mutex
// elsewhere. Meets the standard's Lockable requirements, so std::lock_guard takes it. Not recursive.
// [thread-safe]

#include <memory>

namespace platform {

class ProcessLock {
 public:
  ProcessLock();
  ~ProcessLock();
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;

  void lock();
  void unlock();

 private:
  struct System;
  std::unique_ptr<System> system_;
};

}  // namespace platform
