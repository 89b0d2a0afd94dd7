/*
 * Tests for WorkLog itself and for the engine operations on a project's log. They cover how Extend
 * opens, continues, shortens and drops entries from counting deltas, how sums per person and per
 * local date are formed, and that the sums and listed order the log keeps always equal a fresh
 * pass over its entries. Through the EngineTest fixture they also cover the page model that copies
 * only the wanted rows, and the comment, name and reset operations. Tests that read local dates
 * first fix the time zone, so that dates do not depend on the machine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "korvelin/formatting.h"
#include "korvelin/overlay_host.h"
#include "korvelin/work_log.h"
#include "time_zone.h"

using korvelin::WorkLog;
using korvelin::WorkLogEntry;

namespace {

// Extend on an empty log opens [now - delta, now]. So (90, 100) passes delta 10 at now 100 and
// gives one entry from 90 to 100, with an id built on the fixed prefix.
WorkLog LogWithEntry(double start, double end) {
  WorkLog log;
  log.idPrefix = "abcdef01";
  log.Extend(end - start, end, "me");
  return log;
}

TEST(WorkLogExtend, NonFiniteOrZeroDeltasChangeNothing) {
  WorkLog log = LogWithEntry(90.0, 100.0);
  const double modified = log.Entry(0).modified;
  // Zero, NaN and both infinities must leave the end and the modified stamp alone, even with a
  // much later now.
  for (double delta : {0.0, std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
    log.Extend(delta, 500.0, "me");
  }
  ASSERT_EQ(log.Size(), 1u);
  EXPECT_EQ(log.Entry(0).end, 100.0);
  EXPECT_EQ(log.Entry(0).modified, modified);
}

TEST(WorkLogExtend, FirstDeltaOpensAnEntryWithPrefixSecondAndCounter) {
  WorkLog log;
  log.idPrefix = "0000abcd";
  log.idCounter = 6;
  log.Extend(0.25, 1000.75, "me");
  ASSERT_EQ(log.Size(), 1u);
  const WorkLogEntry& e = log.Entry(0);
  // The id is the prefix, the whole seconds of now (1000.75 gives 1000) and the counter, which
  // shows as 7 after being set to 6. The start is 1000.75 - 0.25.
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
  // In the third case now (50) lies before the entry's end, yet the entry still continues: the end
  // becomes 100 + 0.5, not now.
  for (const Case& c : cases) {
    WorkLog log = LogWithEntry(90.0, 100.0);
    log.Extend(0.5, c.now, "me");
    ASSERT_EQ(log.Size(), c.entries) << c.now;
    EXPECT_DOUBLE_EQ(log.Entry(log.Size() - 1).start, c.lastStart) << c.now;
    EXPECT_DOUBLE_EQ(log.Entry(log.Size() - 1).end, c.lastEnd) << c.now;
  }
}

TEST(WorkLogExtend, AnotherPersonOrADeletedCurrentEntryOpensANewOne) {
  WorkLog log = LogWithEntry(90.0, 100.0);
  // Same time and no gap, but a different person, so a second entry opens.
  log.Extend(0.5, 100.5, "you");
  EXPECT_EQ(log.Size(), 2u);
  // After its current entry is deleted, the same person's next delta opens a third entry instead
  // of extending the deleted one.
  log.MarkDeleted(log.Size() - 1, 100.5);
  log.Extend(0.5, 101.0, "you");
  EXPECT_EQ(log.Size(), 3u);
}

TEST(WorkLogExtend, NegativeDeltaShortensAndDropsEntriesBelowOneSecond) {
  WorkLog log = LogWithEntry(100.0, 102.0);
  log.Extend(-1.0, 103.0, "me");  // exactly 1.0 s stays current
  ASSERT_EQ(log.Size(), 1u);
  EXPECT_EQ(log.Entry(0).end, 101.0);
  EXPECT_FALSE(log.currentEntryId.empty());
  log.Extend(-0.4, 103.0, "me");  // 0.6 s: removed, no current entry
  EXPECT_TRUE(log.Empty());
  EXPECT_TRUE(log.currentEntryId.empty());
  log.Extend(-1.0, 104.0, "me");  // nothing to shorten
  EXPECT_TRUE(log.Empty());

  WorkLog clamp = LogWithEntry(100.0, 105.0);
  clamp.MarkDeleted(0, 105.0);  // the negative branch ignores it
  clamp.Extend(-50.0, 106.0, "me");
  // The 5 s entry, cut by 50 s, is removed as too short, even though it was already marked
  // deleted.
  EXPECT_TRUE(clamp.Empty());
}

TEST(WorkLogSums, PerPersonAndPerLocalDate) {
  // With UTC the local date of each start is fixed, whatever the machine's zone.
  testing_support::UseTimeZone("UTC0");
  WorkLog log;
  auto add = [&](const char* person, double start, double end, bool deleted) {
    WorkLogEntry e;
    e.id = std::to_string(log.Size() + 1);
    e.person = person;
    e.start = start;
    e.end = end;
    e.deleted = deleted;
    log.Add(e);
  };
  const double day = 1'750'032'000.0;  // 2025-06-16 00:00 UTC
  add("me", day - 600, day + 1200, false);   // 23:50 to 00:20: wholly on the day before
  add("me", day - 0.4, day + 100, false);    // 23:59:59.6 rounds into the day
  add("me", day + 3600, day + 3000, false);  // end before start: 0
  add("you", day + 10, day + 20, false);
  add("me", day + 10, day + 20, true);
  add("Me", day + 10, day + 20, false);
  // Only the second entry counts: 0.4 s before midnight plus 100 s after. The first entry belongs
  // to the day before because its start does, the reversed one counts 0, and the deleted one,
  // "you" and "Me" are left out.
  EXPECT_NEAR(korvelin::SecondsForPersonOnDate(log, "2025-06-16", "me"), 100.4, 1e-6);
  EXPECT_DOUBLE_EQ(korvelin::SecondsForPersonOnDate(log, "2025-06-15", "me"), 1800.0);
  // A date string that matches no entry's local date gives 0.
  EXPECT_DOUBLE_EQ(korvelin::SecondsForPersonOnDate(log, "garbage", "me"), 0.0);
  auto byPerson = korvelin::SecondsByPerson(log);
  ASSERT_EQ(byPerson.size(), 3u);
  EXPECT_EQ(byPerson.begin()->first, "Me");  // byte order: upper case first
  // "me" totals the 1800 s of the first entry plus the 100.4 s of the second.
  EXPECT_NEAR(byPerson["me"], 1900.4, 1e-6);
  // Index 3 is the "you" entry. Once it is deleted, its key leaves the map rather than staying at
  // 0.
  log.MarkDeleted(3, 0.0);
  EXPECT_EQ(korvelin::SecondsByPerson(log).count("you"), 0u);
}

// The sums and the list a log keeps between queries must be, to the last bit, what one pass over its entries gives,
// whatever changed the log in between: counting, new entries, a new person, shortening and dropping, edits,
// comments, a parse.
TEST(WorkLogSums, KeptSumsAreAlwaysThoseOfOnePassOverTheLog) {
  testing_support::UseTimeZone("UTC0");
  const double day = 1'750'032'000.0;  // 2025-06-16 00:00 UTC
  WorkLog log;
  auto check = [&](const char* step) {
    double live = 0.0, today = 0.0;
    std::map<std::string, double> perPerson;
    std::vector<std::size_t> listed;
    for (std::size_t i = 0; i < log.Size(); ++i) {
      // Recomputes everything from the entries, the way a single pass would.
      const WorkLogEntry e = log.Entry(i);
      if (e.deleted) continue;
      live += korvelin::EntrySeconds(e);
      perPerson[e.person] += korvelin::EntrySeconds(e);
      if (e.person == "me" && korvelin::FormatLocalDate(e.start) == "2025-06-16") today += korvelin::EntrySeconds(e);
      // Inserting at the front gives the listing order the log must keep: live entries, newest
      // index first.
      listed.insert(listed.begin(), i);
    }
    // EXPECT_EQ rather than EXPECT_NEAR, because kept sums must match bit for bit.
    EXPECT_EQ(log.LiveSeconds(), live) << step;
    EXPECT_EQ(log.SecondsOnDate("2025-06-16", "me"), today) << step;
    EXPECT_EQ(log.SecondsPerPerson(), perPerson) << step;
    ASSERT_EQ(log.ListedCount(false), listed.size()) << step;
    for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(log.ListedIndex(i, false), listed[i]) << step;
    // With deleted rows shown, every entry is listed and the newest index comes first.
    ASSERT_EQ(log.ListedCount(true), log.Size()) << step;
    if (!log.Empty()) {
      EXPECT_EQ(log.ListedIndex(0, true), log.Size() - 1) << step;
    }
  };
  double now = day + 100.0;
  // Each tick moves now by 0.1 s and checks the log after every single Extend, not only at the
  // end.
  auto count = [&](int ticks, const char* person, double delta = 0.1) {
    for (int i = 0; i < ticks; ++i) {
      now += 0.1;
      log.Extend(delta, now, person);
      check(person);
    }
  };
  count(25, "me");
  // 60 s is far beyond the 3 s a gap may span, so counting resumes in a new entry.
  now += 60.0;  // a pause: the next tick opens a new entry
  count(12, "me");
  count(7, "you");  // another person: new entry, another sum
  count(3, "me", -0.3);  // shortened ...
  count(1, "me", -5.0);  // ... below a second: dropped
  count(4, "me");
  log.SetComment(log.Entry(0).id, "first", now);
  check("comment");
  count(3, "me");
  log.MarkDeleted(1, now);
  check("deleted");
  count(3, "me");
  // This entry starts before the one being counted, so it is inserted behind the current entry
  // rather than appended at its end.
  log.Add({"x", "me", day - 10.0, day + 5.0, "", false, 0.0});  // behind the current entry
  check("added");
  count(3, "me");
  // A parse rebuilds the entries, so the kept sums must be rebuilt to match them.
  log.Parse(log.ToText());
  check("parsed");
  count(3, "me");
  // The next ticks land before every earlier end, on the day before, and must not corrupt the sums
  // for the day being checked.
  now = day - 30.0;  // the clock set back: an entry of the day before
  count(3, "me");
  EXPECT_GE(log.Size(), 5u);
}

class WorkLogOperations : public testing_support::EngineTest {};

TEST_F(WorkLogOperations, ThePageModelCopiesOnlyTheRowsAskedFor) {
  auto k = Make();
  k->WithProject([](korvelin::ProjectState& s) {
    // Ids 0 to 19, each 50 s long. Every fourth entry (0, 4, 8, 12, 16) is deleted, which leaves
    // 15 live.
    for (int i = 0; i < 20; ++i) s.workLog.Add({std::to_string(i), "me", 100.0 * i, 100.0 * i + 50.0, "", i % 4 == 0, 0});
    s.carriedSeconds = 7.0;
  });
  auto ids = [](const korvelin::OverlayViewState& vs) {
    std::string out;
    for (const WorkLogEntry& e : vs.logRows) out += e.id + " ";
    return out;
  };
  korvelin::OverlayViewState vs;
  vs.logRowsWanted = 7;
  vs.logScroll = 100;  // beyond the end: the last seven of the 15 live entries
  k->FillViewState(vs);
  EXPECT_EQ(vs.logRowCount, 15);
  EXPECT_EQ(vs.logRowsFirst, 8);
  // Live rows newest first are 19 18 17 15 14 13 11 10 9 7 6 5 3 2 1. The last seven start at list
  // position 8.
  EXPECT_EQ(ids(vs), "9 7 6 5 3 2 1 ");
  // LogRowAt takes a list position. Position 7 lies outside the copied window, so it yields
  // nullptr.
  EXPECT_EQ(korvelin::LogRowAt(vs, 8)->id, "9");
  EXPECT_EQ(korvelin::LogRowAt(vs, 7), nullptr);
  EXPECT_DOUBLE_EQ(vs.totalSeconds, 7.0 + 15 * 50.0);
  vs.showDeleted = true;
  vs.logScroll = 2;
  k->FillViewState(vs);
  EXPECT_EQ(vs.logRowCount, 20);
  // All 20 rows newest first are 19 down to 0. Scrolling by 2 starts the window at 17.
  EXPECT_EQ(ids(vs), "17 16 15 14 13 12 11 ");
  vs.logRowsWanted = -1;  // all of them
  k->FillViewState(vs);
  EXPECT_EQ(vs.logRows.size(), 20u);
  EXPECT_EQ(vs.logRowsFirst, 0);
}

TEST_F(WorkLogOperations, CommentsNamesAndResets) {
  auto k = Make();
  SetRunning(*k, true);
  for (int i = 0; i < 30; ++i) Tick(0.1, *k);
  std::string id = State(*k).workLog.Entry(0).id;

  // Column 3 is not the comment column, and "unknown" matches no entry, so neither call changes
  // anything.
  k->SetLogCellText(id, 3, "ignored");
  k->SetLogCellText("unknown", 5, "ignored");
  // The comment is stored as typed, with its blanks and tab.
  k->SetLogCellText(id, 5, "  mixing\tvocals  ");
  EXPECT_EQ(State(*k).workLog.Entry(0).comment, "  mixing\tvocals  ");

  // Blanks and '*' are trimmed, so this name is empty while "  Bob* " becomes "Bob".
  k->SetPersonName(" \t** ");
  EXPECT_EQ(State(*k).personName, "");
  k->SetPersonName("  Bob* ");
  EXPECT_EQ(State(*k).personName, "Bob");
  // A new person closes the current entry, so the next tick opens a second one.
  EXPECT_TRUE(State(*k).workLog.currentEntryId.empty());
  Tick(0.1, *k);
  EXPECT_EQ(State(*k).workLog.Size(), 2u);

  // With a team file linked the reset marks instead of removing; entries deleted before keep their stamp.
  k->WithProject([](korvelin::ProjectState& s) {
    s.teamFilePath = "/team/log.txt";
    s.carriedSeconds = 30;
    s.workLog.MarkDeleted(0, 5.0);
  });
  k->ResetWorkLog();
  auto s = State(*k);
  ASSERT_EQ(s.workLog.Size(), 2u);
  EXPECT_EQ(s.workLog.Entry(0).modified, 5.0);
  EXPECT_TRUE(s.workLog.Entry(1).deleted);
  // Entries the reset marks get the fake wall-clock time as their stamp.
  EXPECT_EQ(s.workLog.Entry(1).modified, services_.wall);
  EXPECT_EQ(s.carriedSeconds, 0.0);
  EXPECT_TRUE(korvelin::SecondsByPerson(s.workLog).empty());
  // Written as text, the deleted flag shows as a 1 between tabs.
  EXPECT_NE(s.workLog.ToText().find("\t1\t"), std::string::npos);

  korvelin::OverlayViewState vs;
  k->UnlinkTeamFile(vs);
  EXPECT_EQ(State(*k).teamFilePath, "");
  EXPECT_EQ(State(*k).workLog.Size(), 2u);
  // With no team file left, a reset removes the entries instead of marking them.
  k->ResetWorkLog();
  EXPECT_TRUE(State(*k).workLog.Empty());
}

}  // namespace
