/*
 * A lock within one process over a std::mutex held in System; lock and unlock pass straight
 * through, so no thread may lock it twice.
 */
#include <mutex>

#include "platform/process_lock.h"

namespace platform {

struct ProcessLock::System {
  std::mutex mutex;
};

ProcessLock::ProcessLock() : system_(std::make_unique<System>()) {}
ProcessLock::~ProcessLock() = default;
void ProcessLock::lock() { system_->mutex.lock(); }
void ProcessLock::unlock() { system_->mutex.unlock(); }

}  // namespace platform
