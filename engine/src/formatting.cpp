/*
 * Turns amounts, durations, Unix times and paths into display text. Money is floored at zero,
 * printed with two decimals and given a currency mark chosen by a clamped index. Durations pass
 * through WholeNonNegative, so NaN, negatives and huge values print as zero or a saturated count.
 * Dates and times pass through LocalCalendar, which rounds to whole seconds and asks the platform
 * for the local calendar; a negative or non-finite time leaves the fields at zero, so the date
 * reads "1900-01-00" and the time "00:00".
 */
#include "korvelin/formatting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "fw/number_text.h"
#include "platform/local_time.h"

namespace korvelin {

std::string FormatMoney(double amount, int currency, bool blankBeforeSuffix) {
  double x = amount > 0.0 ? amount : 0.0;  // also turns NaN into 0
  std::string number = fw::FormatFixed(x, 2);
  // The index is clamped into 0..3, so an out-of-range value takes the case at the nearer end, and
  // any value matching none of the first three cases takes the default suffix.
  switch (std::clamp(currency, 0, 3)) {
    // blankBeforeSuffix affects only the marks written after the number; a mark written before it
    // never gets a blank.
    case kCurrencyEur:
      return number + (blankBeforeSuffix ? " \xE2\x82\xAC" : "\xE2\x82\xAC");
    case kCurrencyUsd:
      return "$" + number;
    case kCurrencyGbp:
      return "\xC2\xA3" + number;
    default:
      return number + (blankBeforeSuffix ? " CHF" : "CHF");
  }
}

namespace {

// Whole non-negative seconds as a 64-bit integer; NaN and negatives give 0, huge values saturate.
long long WholeNonNegative(double seconds) {
  if (!(seconds > 0.0)) return 0;
  // 9.2e18 lies below the largest long long (about 9.22e18), so the cast below cannot overflow.
  if (seconds >= 9.2e18) return 9200000000000000000LL;
  return static_cast<long long>(seconds);
}


bool LocalCalendar(double unixSeconds, std::tm& out) {
  out = std::tm{};
  // Non-finite or out-of-range input comes back as -1 and is refused here like any negative time,
  // leaving out all zero.
  std::int64_t t = RoundToWholeSeconds(unixSeconds);
  if (t < 0) return false;
  return platform::LocalCalendarTime(t, out);
}

}  // namespace

std::int64_t RoundToWholeSeconds(double unixSeconds) {
  if (!std::isfinite(unixSeconds) || std::fabs(unixSeconds) >= 9.2e18) return -1;
  return static_cast<std::int64_t>(fw::RoundHalfAway(unixSeconds));
}

std::string FormatDuration(double seconds) {
  long long s = WholeNonNegative(seconds);
  char buffer[96];
  // Hours are not wrapped at a day: 3725.9 s gives "01:02:05" and 360000 s gives "100:00:00".
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
  return buffer;
}

std::string FormatHoursMinutes(double seconds) {
  // Halves round up exactly: adding 0.5 first would carry 0.49999999999999994 minutes over to 1.
  double minutes = seconds > 0.0 ? seconds / 60.0 : 0.0;
  // 90 s is 1.5 minutes, which rounds to 2 and prints "0:02".
  long long m = WholeNonNegative(fw::RoundHalfAway(minutes));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld", m / 60, m % 60);
  return buffer;
}

std::string FormatLocalDate(double unixSeconds) {
  std::tm tm{};
  LocalCalendar(unixSeconds, tm);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buffer;
}

std::string FormatLocalTime(double unixSeconds) {
  std::tm tm{};
  LocalCalendar(unixSeconds, tm);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", tm.tm_hour, tm.tm_min);
  return buffer;
}

std::string PathBaseName(std::string_view path) {
  // Either kind of slash counts as a separator, and a path ending in one gives an empty name.
  std::size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace korvelin
