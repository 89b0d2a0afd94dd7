#include <mutex>

#include "korvelin/korvelin.h"
#include "korvelin/vst3_class_info.h"

namespace korvelin {

namespace {
std::mutex& CreateLock() {
  // Made on first use and never destroyed: it lives until the process ends.
  static auto* lock = new std::mutex;
  return *lock;
}
}  // namespace

std::unique_ptr<fw::Plugin> CreateVst3Instance(void*) {
  std::lock_guard<std::mutex> lock(CreateLock());
  return std::make_unique<Korvelin>(fw::InstanceInfo{});
}

}  // namespace korvelin
