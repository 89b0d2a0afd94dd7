#include <mutex>

#include "korvelin/korvelin.h"
#include "korvelin/vst3_class_info.h"

namespace korvelin {

namespace {
std::mutex& CreateLock() {
  // Made on first use; it ends with the module (at unload or process exit).
  static std::mutex lock;
  return lock;
}
}  // namespace

std::unique_ptr<fw::Plugin> CreateVst3Instance(void*) {
  std::lock_guard<std::mutex> lock(CreateLock());
  return std::make_unique<Korvelin>(fw::InstanceInfo{});
}

}  // namespace korvelin
