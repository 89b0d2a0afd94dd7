#include <mutex>

#include "korvelin/korvelin.h"
#include "korvelin/vst3_class_info.h"
#include "platform/process_lock.h"

namespace korvelin {

namespace {
platform::ProcessLock& CreateLock() {
  // A process-wide critical section, made on first use; it ends with the module (at unload or process exit).
  static platform::ProcessLock lock;
  return lock;
}
}  // namespace

std::unique_ptr<fw::Plugin> CreateVst3Instance(void*) {
  std::lock_guard<platform::ProcessLock> lock(CreateLock());
  return std::make_unique<Korvelin>(fw::InstanceInfo{});
}

}  // namespace korvelin
