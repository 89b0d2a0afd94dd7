#include "platform/services.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<Services*> installed{nullptr};
}  // namespace

Services& Services::Current() {
  Services* s = installed.load(std::memory_order_acquire);
  return s != nullptr ? *s : RealServices();
}

void Services::Install(Services* services) { installed.store(services, std::memory_order_release); }

}  // namespace platform
