#include <time.h>

#include "platform/local_time.h"

namespace platform {

bool LocalCalendarTime(std::int64_t unixSeconds, std::tm& out) {
  out = std::tm{};
  // The C runtime's 64-bit conversion; it refuses times before 1970 (and after 3000) with an error.
  const __time64_t time = unixSeconds;
  std::tm local{};
  if (_localtime64_s(&local, &time) != 0) return false;
  out = local;
  return true;
}

}  // namespace platform
