// The texts and numbers the pages lay out: dates by "Date format", the cells of a work-log row, the totals, the
// scroll thumb and the album's visible range.
#include <gtest/gtest.h>

#include "editor/overlay_pages.h"
#include "page_fixture.h"

namespace {

using korvelin::WorkLogEntry;

// A whole number of days since the epoch (1741132800 / 86400 = 20152), so adding 34200 s gives
// 09:30 in UTC.
constexpr double kMarch5Midnight = 1741132800.0;  // 2025-03-05 00:00:00 UTC

// Sets UTC and English without drawing anything, since the dates and labels depend on both.
class PageTexts : public ::testing::Test {
 protected:
  PageTexts() { pages_test::UseUtcAndEnglish(); }
};

TEST_F(PageTexts, DateFollowsTheDateFormatAndRoundsToTheSecond) {
  struct Case {
    double start;
    int format;
    const char* expected;
  };
  // Format 0 puts the day first, 1 the year first, 2 the month first, and any other value falls
  // back to day first. The time is rounded to the nearest second before the date is taken, so −0.4
  // s gives midnight and −0.6 s gives one second before it. 34200 s is 9.5 hours into the day.
  const Case cases[] = {
      {kMarch5Midnight + 34200.0, 0, "05.03.2025"},
      {kMarch5Midnight + 34200.0, 1, "2025-03-05"},
      {kMarch5Midnight + 34200.0, 2, "03/05/2025"},
      {kMarch5Midnight + 34200.0, 3, "05.03.2025"},  // any other value: day first
      {kMarch5Midnight + 34200.0, -1, "05.03.2025"},
      {kMarch5Midnight - 0.4, 0, "05.03.2025"},  // rounds up to midnight
      {kMarch5Midnight - 0.6, 1, "2025-03-04"},  // rounds to 23:59:59 the day before
      {kMarch5Midnight + 86400.0 * 300, 2, "12/30/2025"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korvelin::FormatLogDate(c.start, c.format), c.expected) << c.start << " format " << c.format;
  }
}

// With format 1 the date is year-first. 3725 s is 1 h 2 min 5 s, so the duration reads "01:02:05"
// and the end, at 10:32:05, shows as "10:32" without seconds.
TEST_F(PageTexts, RowCells) {
  WorkLogEntry e;
  e.person = "Mara";
  e.start = kMarch5Midnight + 34200.0;  // 09:30
  e.end = e.start + 3725.0;             // 10:32:05
  e.comment = "Vocal comping";
  const char* const expected[] = {"2025-03-05", "Mara", "09:30", "10:32", "01:02:05", "Vocal comping"};
  for (int c = 0; c < korvelin::kLogColumnCount; ++c) EXPECT_EQ(korvelin::LogCellText(e, c, 1), expected[c]) << c;

  // An empty person shows "-", and an end before the start gives a zero duration instead of a
  // negative one. The end at 600 − 60 = 540 s after midnight shows as "00:09", and an empty
  // comment stays empty.
  WorkLogEntry odd;
  odd.start = kMarch5Midnight + 600.0;
  odd.end = odd.start - 60.0;  // ends before it starts
  EXPECT_EQ(korvelin::LogCellText(odd, 1, 0), "-");
  EXPECT_EQ(korvelin::LogCellText(odd, 4, 0), "00:00:00");
  EXPECT_EQ(korvelin::LogCellText(odd, 3, 0), "00:09");
  EXPECT_EQ(korvelin::LogCellText(odd, 5, 0), "");
}

// The log total shows hours, minutes and seconds, with hours widening past two digits (360000 s =
// 100 h). The album total drops the seconds and does not pad hours: 5470 s is 1 h 31 min 10 s,
// which shows as "1:31 h".
TEST_F(PageTexts, Totals) {
  EXPECT_EQ(korvelin::LogTotalText(0.0), "TOTAL  00:00:00");
  EXPECT_EQ(korvelin::LogTotalText(3725.0), "TOTAL  01:02:05");
  EXPECT_EQ(korvelin::LogTotalText(360000.0), "TOTAL  100:00:00");
  EXPECT_EQ(korvelin::AlbumTotalText(36000.0), "10:00 h");
  EXPECT_EQ(korvelin::AlbumTotalText(5470.0), "1:31 h");
  EXPECT_EQ(korvelin::AlbumTotalText(0.0), "0:00 h");
}

// Up to seven rows there is no thumb. Otherwise the 182-pixel track starts at y 146 and the height
// is 182·7/count: for 8 rows that is 159.25, and each scroll step moves it by 182 − 159.25 =
// 22.75, giving 168.75. For 70 rows 18.2 fits, but for 71 rows 17.94 is raised to 18, so at the
// last scroll of 64 the top is 328 − 18 = 310.
TEST_F(PageTexts, ScrollThumb) {
  struct Case {
    int count, scroll;
    float top, height;
  };
  const Case cases[] = {
      {0, 0, 0.0f, 0.0f},
      {7, 0, 0.0f, 0.0f},
      {8, 0, 146.0f, 159.25f},
      {8, 1, 168.75f, 159.25f},
      {70, 63, 146.0f + 182.0f - 18.2f, 18.2f},
      {71, 0, 146.0f, 18.0f},
      {71, 64, 310.0f, 18.0f},
      {500, 493, 310.0f, 18.0f},
  };
  for (const Case& c : cases) {
    const korvelin::Box b = korvelin::LogScrollThumb(c.count, c.scroll);
    EXPECT_NEAR(b.h, c.height, 1e-3) << c.count << " rows, scroll " << c.scroll;
    // Position and width are checked only when a thumb exists; it is 4 pixels wide at x 788.
    if (c.height > 0.0f) {
      EXPECT_NEAR(b.y, c.top, 1e-3) << c.count << " rows, scroll " << c.scroll;
      EXPECT_EQ(b.x, 788.0f);
      EXPECT_EQ(b.w, 4.0f);
    }
  }
}

// The first row is the scroll clamped to between 0 and count − 6, and with six or fewer songs it
// is always 0. The range runs 1-based from the first shown song to the last: scroll 20 of 14 gives
// first 8 and "9-14 / 14", and 3 songs give "1-3 / 3".
TEST_F(PageTexts, AlbumFirstRowAndRange) {
  struct Case {
    int scroll, count, first;
    const char* range;
  };
  const Case cases[] = {
      {0, 14, 0, "1-6 / 14"},  {6, 14, 6, "7-12 / 14"}, {20, 14, 8, "9-14 / 14"},
      {-3, 14, 0, "1-6 / 14"}, {3, 6, 0, "1-6 / 6"},    {2, 3, 0, "1-3 / 3"},
  };
  for (const Case& c : cases) {
    const int first = korvelin::FirstAlbumRow(c.scroll, c.count);
    EXPECT_EQ(first, c.first) << c.scroll << " of " << c.count;
    EXPECT_EQ(korvelin::AlbumRangeText(first, c.count), c.range);
  }
}

}  // namespace
