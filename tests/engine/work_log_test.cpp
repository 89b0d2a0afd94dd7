#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine_fixture.h"
#include "korvelin/work_log.h"

using korvelin::WorkLog;
using korvelin::WorkLogEntry;

namespace {

WorkLog LogWithEntry(double start, double end) {
  WorkLog log;
  log.idPrefix = "abcdef01";
  log.Extend(end - start, end, "me");
  return log;
}

TEST(WorkLogExtend, NonFiniteOrZeroDeltasChangeNothing) {
  WorkLog log = LogWithEntry(90.0, 100.0);
  const double modified = log.entries[0].modified;
  for (double delta : {0.0, std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
    log.Extend(delta, 500.0, "me");
  }
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].end, 100.0);
  EXPECT_EQ(log.entries[0].modified, modified);
}

TEST(WorkLogExtend, FirstDeltaOpensAnEntryWithPrefixSecondAndCounter) {
  WorkLog log;
  log.idPrefix = "0000abcd";
  log.idCounter = 6;
  log.Extend(0.25, 1000.75, "me");
  ASSERT_EQ(log.entries.size(), 1u);
  const WorkLogEntry& e = log.entries[0];
  EXPECT_EQ(e.id, "0000abcd-1000-7");
  EXPECT_DOUBLE_EQ(e.start, 1000.5);
  EXPECT_EQ(e.end, 1000.75);
  EXPECT_EQ(log.currentEntryId, e.id);
}

TEST(WorkLogExtend, ContinuesUpToThreeSecondsBeyondTheDelta) {
  struct Case {
    double now;
    std::size_t entries;
    double lastStart, lastEnd;
  };
  // cur.end = 100, delta 0.5: a gap of 3.5 still continues (end += delta), 3.75 opens [now - delta, now].
  const Case cases[] = {{103.5, 1, 90.0, 100.5}, {103.75, 2, 103.25, 103.75}, {50.0, 1, 90.0, 100.5}};
  for (const Case& c : cases) {
    WorkLog log = LogWithEntry(90.0, 100.0);
    log.Extend(0.5, c.now, "me");
    ASSERT_EQ(log.entries.size(), c.entries) << c.now;
    EXPECT_DOUBLE_EQ(log.entries.back().start, c.lastStart) << c.now;
    EXPECT_DOUBLE_EQ(log.entries.back().end, c.lastEnd) << c.now;
  }
}

TEST(WorkLogExtend, AnotherPersonOrADeletedCurrentEntryOpensANewOne) {
  WorkLog log = LogWithEntry(90.0, 100.0);
  log.Extend(0.5, 100.5, "you");
  EXPECT_EQ(log.entries.size(), 2u);
  log.entries.back().deleted = true;
  log.Extend(0.5, 101.0, "you");
  EXPECT_EQ(log.entries.size(), 3u);
}

TEST(WorkLogExtend, NegativeDeltaShortensAndDropsEntriesBelowOneSecond) {
  WorkLog log = LogWithEntry(100.0, 102.0);
  log.Extend(-1.0, 103.0, "me");  // exactly 1.0 s stays current
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].end, 101.0);
  EXPECT_FALSE(log.currentEntryId.empty());
  log.Extend(-0.4, 103.0, "me");  // 0.6 s: removed, no current entry
  EXPECT_TRUE(log.entries.empty());
  EXPECT_TRUE(log.currentEntryId.empty());
  log.Extend(-1.0, 104.0, "me");  // nothing to shorten
  EXPECT_TRUE(log.entries.empty());

  WorkLog clamp = LogWithEntry(100.0, 105.0);
  clamp.entries[0].deleted = true;  // the negative branch ignores the deleted flag
  clamp.Extend(-50.0, 106.0, "me");
  EXPECT_TRUE(clamp.entries.empty());
}

TEST(WorkLogSums, PerPersonAndPerLocalDate) {
  setenv("TZ", "UTC", 1);
  tzset();
  WorkLog log;
  auto add = [&](const char* person, double start, double end, bool deleted) {
    WorkLogEntry e;
    e.id = std::to_string(log.entries.size() + 1);
    e.person = person;
    e.start = start;
    e.end = end;
    e.deleted = deleted;
    log.entries.push_back(e);
  };
  const double day = 1'750'032'000.0;  // 2025-06-16 00:00 UTC
  add("me", day - 600, day + 1200, false);   // 23:50 to 00:20: wholly on the day before
  add("me", day - 0.4, day + 100, false);    // 23:59:59.6 rounds into the day
  add("me", day + 3600, day + 3000, false);  // end before start: 0
  add("you", day + 10, day + 20, false);
  add("me", day + 10, day + 20, true);
  add("Me", day + 10, day + 20, false);
  EXPECT_NEAR(korvelin::SecondsForPersonOnDate(log, "2025-06-16", "me"), 100.4, 1e-6);
  EXPECT_DOUBLE_EQ(korvelin::SecondsForPersonOnDate(log, "2025-06-15", "me"), 1800.0);
  EXPECT_DOUBLE_EQ(korvelin::SecondsForPersonOnDate(log, "garbage", "me"), 0.0);
  auto byPerson = korvelin::SecondsByPerson(log);
  ASSERT_EQ(byPerson.size(), 3u);
  EXPECT_EQ(byPerson.begin()->first, "Me");  // byte order: upper case first
  EXPECT_NEAR(byPerson["me"], 1900.4, 1e-6);
  log.entries[3].deleted = true;
  EXPECT_EQ(korvelin::SecondsByPerson(log).count("you"), 0u);
}

class WorkLogOperations : public testing_support::EngineTest {};

TEST_F(WorkLogOperations, CommentsNamesAndResets) {
  auto k = Make();
  SetRunning(*k, true);
  for (int i = 0; i < 30; ++i) Tick(0.1, *k);
  std::string id = State(*k).workLog.entries.at(0).id;

  k->SetLogCellText(id, 3, "ignored");
  k->SetLogCellText("unknown", 5, "ignored");
  k->SetLogCellText(id, 5, "  mixing\tvocals  ");
  EXPECT_EQ(State(*k).workLog.entries[0].comment, "  mixing\tvocals  ");

  k->SetPersonName(" \t** ");
  EXPECT_EQ(State(*k).personName, "");
  k->SetPersonName("  Bob* ");
  EXPECT_EQ(State(*k).personName, "Bob");
  EXPECT_TRUE(State(*k).workLog.currentEntryId.empty());
  Tick(0.1, *k);
  EXPECT_EQ(State(*k).workLog.entries.size(), 2u);

  // With a team file linked the reset marks instead of removing; entries deleted before keep their stamp.
  k->WithProject([](korvelin::ProjectState& s) {
    s.teamFilePath = "/team/log.txt";
    s.carriedSeconds = 30;
    s.workLog.entries[0].deleted = true;
    s.workLog.entries[0].modified = 5.0;
  });
  k->ResetWorkLog();
  auto s = State(*k);
  ASSERT_EQ(s.workLog.entries.size(), 2u);
  EXPECT_EQ(s.workLog.entries[0].modified, 5.0);
  EXPECT_TRUE(s.workLog.entries[1].deleted);
  EXPECT_EQ(s.workLog.entries[1].modified, services_.wall);
  EXPECT_EQ(s.carriedSeconds, 0.0);
  EXPECT_TRUE(korvelin::SecondsByPerson(s.workLog).empty());
  EXPECT_NE(s.workLog.ToText().find("\t1\t"), std::string::npos);

  korvelin::OverlayViewState vs;
  k->UnlinkTeamFile(vs);
  EXPECT_EQ(State(*k).teamFilePath, "");
  EXPECT_EQ(State(*k).workLog.entries.size(), 2u);
  k->ResetWorkLog();
  EXPECT_TRUE(State(*k).workLog.entries.empty());
}

}  // namespace
