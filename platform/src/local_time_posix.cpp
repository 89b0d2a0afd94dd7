/*
 * Converts Unix seconds to local calendar time with the reentrant localtime_r; on failure `out`
 * stays zeroed.
 */
#include "platform/local_time.h"

namespace platform {

bool LocalCalendarTime(std::int64_t unixSeconds, std::tm& out) {
  out = std::tm{};
  const auto time = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return false;
  out = local;
  return true;
}

}  // namespace platform
