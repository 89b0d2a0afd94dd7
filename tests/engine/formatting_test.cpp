/*
 * Checks the engine's text formatters against fixed expectations. These cover money with a
 * currency index and a separator flag, durations in two styles, local dates and times under a set
 * POSIX time zone, and file names taken from paths with either slash. The cases pin down the
 * clamping rules: negative or NaN inputs print as zero, and currency indexes outside the range
 * fall back to an end of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "korvelin/formatting.h"
#include "time_zone.h"

namespace {

TEST(Formatting, Money) {
  struct Case {
    double amount;
    int currency;
    bool blank;
    const char* text;
  };
  // Index 7 formats like 3 and -1 like 0, so the index is clamped into 0..3. Amounts round to two
  // decimals with no grouping, so 1234567.891 gives 1234567.89.
  const Case cases[] = {
      {12.5, 0, true, "12.50 \xE2\x82\xAC"}, {12.5, 1, true, "$12.50"},     {12.5, 2, true, "\xC2\xA3" "12.50"},
      {12.5, 3, true, "12.50 CHF"},          {12.5, 3, false, "12.50CHF"},  {12.5, 0, false, "12.50\xE2\x82\xAC"},
      {-3, 0, true, "0.00 \xE2\x82\xAC"},    {NAN, 1, true, "$0.00"},       {1, 7, true, "1.00 CHF"},
      {1, -1, true, "1.00 \xE2\x82\xAC"},    {1234567.891, 1, true, "$1234567.89"},
  };
  for (const Case& c : cases) EXPECT_EQ(korvelin::FormatMoney(c.amount, c.currency, c.blank), c.text) << c.amount;
}

TEST(Formatting, Durations) {
  // Seconds are truncated, so 3599.99 stays in the 59th minute, and hours are not capped at two
  // digits.
  EXPECT_EQ(korvelin::FormatDuration(3599.99), "00:59:59");
  EXPECT_EQ(korvelin::FormatDuration(360000), "100:00:00");
  EXPECT_EQ(korvelin::FormatDuration(-5), "00:00:00");
  EXPECT_EQ(korvelin::FormatDuration(NAN), "00:00:00");
  // Minutes round to the nearest value: 89 s is 1.48 min and gives 1, 90 s is 1.5 and gives 2, and
  // 3570 s is 59.5 min, which rounds to 60 and shows as 1:00.
  EXPECT_EQ(korvelin::FormatHoursMinutes(89), "0:01");
  EXPECT_EQ(korvelin::FormatHoursMinutes(90), "0:02");
  EXPECT_EQ(korvelin::FormatHoursMinutes(3570), "1:00");
  EXPECT_EQ(korvelin::FormatHoursMinutes(0), "0:00");
  // This value sits just below the half-minute boundary, so the rounding must not push it up to
  // 30.
  EXPECT_EQ(korvelin::FormatHoursMinutes(29.999999999999996), "0:00") << "just under half a minute";
  EXPECT_EQ(korvelin::FormatHoursMinutes(30), "0:01");
  EXPECT_EQ(korvelin::FormatHoursMinutes(-60), "0:00");
}

TEST(Formatting, LocalDatesAndTimes) {
  // The zone stays set for the whole test and is put back to UTC at the end. EXPECT failures do
  // not stop the test, so that reset always runs.
  testing_support::UseTimeZone("CET-1CEST");  // Berlin in summer: two hours east of UTC
  const double midnightUtc = 1'750'032'000.0;  // 2025-06-16 00:00 UTC = 02:00 in Berlin (summer time)
  // midnightUtc minus 7200 is local midnight, and one second earlier falls in the last minute of
  // the previous day.
  EXPECT_EQ(korvelin::FormatLocalDate(midnightUtc - 7200.0 - 1.0), "2025-06-15");
  EXPECT_EQ(korvelin::FormatLocalTime(midnightUtc - 7200.0 - 1.0), "23:59");
  EXPECT_EQ(korvelin::FormatLocalDate(midnightUtc - 7200.0), "2025-06-16");
  EXPECT_EQ(korvelin::FormatLocalTime(midnightUtc - 7200.0), "00:00");
  // 36059.5 s is 10 h 0 min 59.5 s, which lands on 12:00:59.5 local time.
  EXPECT_EQ(korvelin::FormatLocalTime(midnightUtc + 36059.5), "12:01");  // 12:00:59.5 rounds up
  // A negative timestamp gives a fixed fallback text, and NaN gives 00:00.
  EXPECT_EQ(korvelin::FormatLocalDate(-1.0), "1900-01-00");
  EXPECT_EQ(korvelin::FormatLocalTime(NAN), "00:00");
  testing_support::UseTimeZone("UTC0");
}

TEST(Formatting, PathBaseName) {
  // Backslashes and slashes both count as separators, and a trailing separator leaves an empty
  // name.
  EXPECT_EQ(korvelin::PathBaseName("C:\\Music\\logo.png"), "logo.png");
  EXPECT_EQ(korvelin::PathBaseName("/a/b/"), "");
  EXPECT_EQ(korvelin::PathBaseName("logo.png"), "logo.png");
  EXPECT_EQ(korvelin::PathBaseName("C:\\a/b\\c.png"), "c.png");
}

}  // namespace
