/*
 * Keeps a project's work log: entries in store_, the entry being timed, and sums derived from
 * them. Extend grows, opens or shortens the current entry from the timer's deltas, and other calls
 * mark, add or clear entries. A change that could alter a sum bumps changes_. Each cached sum
 * (totals, per person, per day, live indices) is rebuilt only when its made stamp differs. The
 * current entry, while it is last, is kept out of the sums as the hot entry and added at read
 * time, so its end moving on every tick leaves them valid.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "korvelin/formatting.h"
#include "korvelin/work_log.h"

namespace korvelin {

namespace {
constexpr double kContinueTolerance = 3.0;  // seconds a tick may come late and still continue the segment
constexpr double kShortestEntry = 1.0;      // a segment shortened below this is dropped
}  // namespace

WorkLogEntry WorkLog::Entry(std::size_t index) const {
  WorkLogEntry e;
  store_.AppendId(index, e.id);
  e.person = store_.Person(index);
  e.start = store_.Start(index);
  e.end = store_.End(index);
  e.comment = store_.Comment(index);
  e.deleted = store_.Deleted(index);
  e.modified = store_.Modified(index);
  return e;
}

std::size_t WorkLog::Find(std::string_view id) const {
  if (id.empty()) return kNotFound;
  return store_.Find(WorkLogStore::KeyOf(id));
}

std::size_t WorkLog::CurrentIndex() const {
  if (currentEntryId.empty()) return kNoIndex;
  // Extend runs ten times a second on logs that can hold years of entries: look where the current entry was put.
  const WorkLogStore::IdKey key = WorkLogStore::KeyOf(currentEntryId);
  // The hint is checked against the id before use, since entries may have been appended or the
  // store rebuilt after it was set.
  if (currentIndexHint_ < store_.Size() && store_.IdEquals(currentIndexHint_, key)) return currentIndexHint_;
  return store_.Find(key);
}

std::size_t WorkLog::FindCurrent() {
  currentIndexHint_ = CurrentIndex();
  return currentIndexHint_;
}

std::string WorkLog::NewEntryId(double now) {
  ++idCounter;
  long long seconds = 0;
  // Only a finite time that fits long long is converted; any other gives 0. For example, now
  // 1234.7 with counter 5 appends "-1234-5".
  if (std::isfinite(now) && std::fabs(now) < 9.2e18) seconds = static_cast<long long>(now);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, "-%lld-%u", seconds, idCounter);
  return idPrefix + suffix;
}

void WorkLog::Extend(double delta, double now, const std::string& person) {
  if (delta == 0.0 || !std::isfinite(delta)) return;
  const std::size_t cur = FindCurrent();
  if (delta > 0.0) {
    // The current entry goes on only while it is live, has the same person and its end is at most
    // delta plus 3 s back. For example, end 100, delta 0.1 and now 103 continue it to 100.1.
    if (cur != kNoIndex && !store_.Deleted(cur) && store_.Person(cur) == person &&
        now - store_.End(cur) <= delta + kContinueTolerance) {
      store_.SetEnd(cur, store_.End(cur) + delta);
      store_.SetModified(cur, now);
      EntryChanged(cur);
      return;
    }
    const std::string id = NewEntryId(now);
    // The hint may be used only while the new entry is the first with its id (a restored log could hold it).
    const bool unique = Find(id) == kNotFound;
    // A new entry covers the delta that ends now.
    store_.Append(id, person, now - delta, now, false, now, {});
    currentEntryId = id;
    currentIndexHint_ = unique ? store_.Size() - 1 : kNoIndex;
    Appended();
    return;
  }
  if (cur == kNoIndex) return;
  // A negative delta shortens the current entry but never before its start. When the entry falls
  // below a second, it is removed through its id key and no entry is current.
  store_.SetEnd(cur, std::max(store_.End(cur) + delta, store_.Start(cur)));
  store_.SetModified(cur, now);
  if (SecondsOf(cur) < kShortestEntry) {
    std::string id;
    store_.AppendId(cur, id);
    store_.RemoveId(WorkLogStore::KeyOf(id));
    currentEntryId.clear();
    currentIndexHint_ = kNoIndex;
    AnyChange();
    return;
  }
  EntryChanged(cur);
}

bool WorkLog::SetComment(std::string_view id, const std::string& comment, double now) {
  const std::size_t index = Find(id);
  if (index == kNotFound) return false;
  store_.SetComment(index, comment);
  store_.SetModified(index, now);  // no sum reads the comment or the time of change
  return true;
}

void WorkLog::MarkDeleted(std::size_t index, double now) {
  store_.SetDeleted(index, true);
  store_.SetModified(index, now);
  AnyChange();
}

void WorkLog::MarkAllDeleted(double now) {
  for (std::size_t i = 0; i < store_.Size(); ++i) {
    if (store_.Deleted(i)) continue;
    store_.SetDeleted(i, true);
    // Entries already deleted keep their earlier time of change.
    store_.SetModified(i, now);
  }
  AnyChange();
}

void WorkLog::Clear() {
  store_.Clear();
  currentIndexHint_ = kNoIndex;
  AnyChange();
}

void WorkLog::Add(const WorkLogEntry& entry) {
  store_.Append(entry.id, entry.person, entry.start, entry.end, entry.deleted, entry.modified, entry.comment);
  AnyChange();
}

// --- the kept sums --------------------------------------------------------------------------------------------

void WorkLog::AnyChange() noexcept { ++changes_; }

void WorkLog::EntryChanged(std::size_t index) {
  // A change to the hot entry leaves the cached sums valid, since the hot entry is added only when
  // they are read.
  if (index == kNoIndex || index != sums_.hot) AnyChange();
}

void WorkLog::Appended() {
  const std::size_t added = store_.Size() - 1;
  const bool current = currentIndexHint_ == added;
  // The sums move on without a rebuild only when they are up to date, the new entry is current,
  // and it directly follows the hot entry. Any other case marks a change, so the next read
  // rebuilds.
  if (sums_.made != changes_ || !current || (sums_.hot != kNoIndex && sums_.hot + 1 != added)) {
    AnyChange();
    return;
  }
  // The entry left out so far joins the sums, the new current entry is left out instead.
  if (sums_.hot != kNoIndex && LiveFor(sums_.hot)) {
    const std::size_t joining = sums_.hot;
    sums_.live += SecondsOf(joining);
    sums_.perPerson[std::string(store_.Person(joining))] += SecondsOf(joining);
    // The cached day sum takes the joining entry too when it is up to date for that entry's person
    // and day.
    if (day_.made == changes_ && store_.Person(joining) == day_.person && OnDay(store_.Start(joining))) {
      day_.seconds += SecondsOf(joining);
    }
  }
  sums_.hot = added;
  // An up-to-date live list grows in place, so it stays in store order.
  if (live_.made == changes_ && LiveFor(added)) live_.indices.push_back(static_cast<std::uint32_t>(added));
}

void WorkLog::EnsureSums() const {
  if (sums_.made == changes_) return;
  const std::size_t current = CurrentIndex();
  // The current entry is hot only while it is the last entry; otherwise it is summed like any
  // other.
  sums_.hot = current != kNoIndex && current + 1 == store_.Size() ? current : kNoIndex;
  sums_.live = 0.0;
  sums_.perPerson.clear();
  // Entries of one person come in runs: the map is looked up once a run.
  double* personSum = nullptr;
  std::uint32_t personKey = 0;
  std::string_view person;
  for (std::size_t i = 0; i < store_.Size(); ++i) {
    if (!LiveFor(i) || i == sums_.hot) continue;
    sums_.live += SecondsOf(i);
    // The map is looked up again only when the person differs from the previous live entry's,
    // compared by key and then by name.
    if (personSum == nullptr || (store_.PersonKey(i) != personKey && store_.Person(i) != person)) {
      person = store_.Person(i);
      personSum = &sums_.perPerson[std::string(person)];
    }
    personKey = store_.PersonKey(i);
    *personSum += SecondsOf(i);
  }
  sums_.made = changes_;
}

void WorkLog::EnsureLiveList() const {
  if (live_.made == changes_) return;
  live_.indices.Clear();
  for (std::size_t i = 0; i < store_.Size(); ++i) {
    if (LiveFor(i)) live_.indices.push_back(static_cast<std::uint32_t>(i));
  }
  live_.made = changes_;
}

namespace {

// The wall-clock seconds [first, last] whose local date is "YYYY-MM-DD"; false when the text is no such date.
bool LocalDayBounds(std::string_view date, std::int64_t& first, std::int64_t& last) {
  int year = 0, month = 0, day = 0;
  char tail = 0;
  std::string text(date);
  if (date.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3) return false;
  auto midnight = [](int y, int m, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
  };
  first = midnight(year, month, day);
  // mktime normalises day + 1, so the last day of a month rolls over into the next month.
  last = midnight(year, month, day + 1) - 1;
  // Only trust the bounds where they give the same dates as the per-entry conversion would.
  return first >= 0 && FormatLocalDate(static_cast<double>(first)) == date &&
         FormatLocalDate(static_cast<double>(last)) == date &&
         FormatLocalDate(static_cast<double>(first - 1)) != date &&
         FormatLocalDate(static_cast<double>(last + 1)) != date;
}

}  // namespace

bool WorkLog::OnDay(double start) const {
  if (day_.bounded) {
    // With bounds, a whole-second compare replaces formatting the date of each entry.
    const std::int64_t t = RoundToWholeSeconds(start);
    return t >= day_.first && t <= day_.last;
  }
  return FormatLocalDate(start) == day_.date;
}

void WorkLog::EnsureDay(std::string_view date, std::string_view person) const {
  EnsureSums();
  // Recomputed after any change or for a different date or person. EnsureSums runs first so that
  // the hot entry is known and can be left out.
  if (day_.made == changes_ && day_.date == date && day_.person == person) return;
  day_.date = date;
  day_.person = person;
  day_.bounded = LocalDayBounds(date, day_.first, day_.last);
  day_.seconds = 0.0;
  for (std::size_t i = 0; i < store_.Size(); ++i) {
    if (i == sums_.hot || !LiveFor(i) || store_.Person(i) != person) continue;
    if (OnDay(store_.Start(i))) day_.seconds += SecondsOf(i);
  }
  day_.made = changes_;
}

double WorkLog::LiveSeconds() const {
  EnsureSums();
  double live = sums_.live;
  if (sums_.hot != kNoIndex && LiveFor(sums_.hot)) live += SecondsOf(sums_.hot);
  return live;
}

double WorkLog::SecondsOnDate(std::string_view date, std::string_view person) const {
  EnsureDay(date, person);
  double seconds = day_.seconds;
  const std::size_t hot = sums_.hot;
  // The hot entry is added here only when it belongs to that person and starts on that day.
  if (hot != kNoIndex && LiveFor(hot) && store_.Person(hot) == person && OnDay(store_.Start(hot))) {
    seconds += SecondsOf(hot);
  }
  return seconds;
}

std::map<std::string, double> WorkLog::SecondsPerPerson() const {
  EnsureSums();
  std::map<std::string, double> perPerson = sums_.perPerson;
  if (sums_.hot != kNoIndex && LiveFor(sums_.hot)) perPerson[std::string(store_.Person(sums_.hot))] += SecondsOf(sums_.hot);
  return perPerson;
}

std::size_t WorkLog::ListedCount(bool withDeleted) const {
  if (withDeleted) return store_.Size();
  EnsureLiveList();
  return live_.indices.size();
}

std::size_t WorkLog::ListedIndex(std::size_t place, bool withDeleted) const {
  // Places count from the newest entry, so place 0 is the last index. place must be below
  // ListedCount.
  if (withDeleted) return store_.Size() - 1 - place;
  EnsureLiveList();
  return live_.indices[live_.indices.size() - 1 - place];
}

}  // namespace korvelin
