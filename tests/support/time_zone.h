#pragma once
// Setting the process's time zone for tests of local dates and times.

namespace testing_support {

// Makes the C library's local time follow `zone`, a POSIX TZ text that both Linux and the Windows C runtime read:
// a name, the hours west of UTC and a summer-time name, such as "UTC0" or "CET-1CEST". (The Windows C runtime knows
// no zone database names like "Europe/Berlin", and applies the US summer-time dates to any summer-time name.)
void UseTimeZone(const char* zone);

}  // namespace testing_support
