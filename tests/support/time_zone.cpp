/*
 * Sets TZ and rereads it, so later local-time conversions in this process use that zone.
 */
#include "time_zone.h"

#include <stdlib.h>
#include <time.h>

namespace testing_support {

void UseTimeZone(const char* zone) {
#ifdef _WIN32
  _putenv_s("TZ", zone);
  _tzset();
#else
  setenv("TZ", zone, 1);
  tzset();
#endif
}

}  // namespace testing_support
