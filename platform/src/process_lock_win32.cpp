/*
 * The same lock over a Windows critical section, initialised with the object and deleted with it;
 * a thread holding it may enter again.
 */
#include <windows.h>

#include "platform/process_lock.h"

namespace platform {

struct ProcessLock::System {
  CRITICAL_SECTION section;
};

ProcessLock::ProcessLock() : system_(std::make_unique<System>()) { InitializeCriticalSection(&system_->section); }
ProcessLock::~ProcessLock() { DeleteCriticalSection(&system_->section); }
void ProcessLock::lock() { EnterCriticalSection(&system_->section); }
void ProcessLock::unlock() { LeaveCriticalSection(&system_->section); }

}  // namespace platform
