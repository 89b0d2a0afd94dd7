#pragma once
// The faults the test plug-in's audio block can commit, by the value of its one parameter.

namespace fault_plugin {

enum Fault : int {
  kNoFault,
  kMalloc,
  kCalloc,
  kRealloc,
  kAlignedAlloc,
  kPosixMemalign,
  kOperatorNew,
  kFree,
  kMutex,               // std::mutex::lock
  kMutexTryLock,        // std::mutex::try_lock
  kSharedMutexShared,   // std::shared_mutex::lock_shared
  kSharedMutexExclusive,
  kYield,               // std::this_thread::yield
  kSleep,               // std::this_thread::sleep_for
  kFaultCount,
};

}  // namespace fault_plugin
