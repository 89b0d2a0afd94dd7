#pragma once
// Texts of money, durations, local dates and times, and file names, as the panel shows them. Pure functions;
// "." is the decimal point whatever the locale. [thread-safe]

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelin {

enum CurrencyKind : int { kCurrencyEur = 0, kCurrencyUsd = 1, kCurrencyGbp = 2, kCurrencyChf = 3 };

std::string FormatMoney(double amount, int currency, bool blankBeforeSuffix);
std::string FormatDuration(double seconds);       // "HH:MM:SS", hours as wide as needed
std::string FormatHoursMinutes(double seconds);   // "H:MM", minutes rounded half up
std::string FormatLocalDate(double unixSeconds);  // "YYYY-MM-DD" in local time
std::string FormatLocalTime(double unixSeconds);  // "HH:MM" in local time
std::string PathBaseName(std::string_view path);  // after the last "/" or "\"

// Wall-clock seconds rounded to whole seconds, halves away from zero, as a time value; non-finite and
// out-of-range values give a time the calendar conversion rejects.
std::int64_t RoundToWholeSeconds(double unixSeconds);

}  // namespace korvelin
