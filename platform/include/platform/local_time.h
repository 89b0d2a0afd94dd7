#pragma once
// A wall-clock time on the local calendar of the machine (its time zone and daylight saving time). [thread-safe]

#include <cstdint>
#include <ctime>

namespace platform {

// Converts whole seconds since 1970 (UTC) into the local calendar. False, and `out` zeroed, when the system rejects
// the time (Windows rejects every time before 1970).
bool LocalCalendarTime(std::int64_t unixSeconds, std::tm& out);

}  // namespace platform
