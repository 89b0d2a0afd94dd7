#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "korvelin/formatting.h"
#include "korvelin/work_log.h"

namespace korvelin {

namespace {
constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
constexpr double kContinueTolerance = 3.0;  // seconds a tick may come late and still continue the segment
constexpr double kShortestEntry = 1.0;      // a segment shortened below this is dropped
}  // namespace

WorkLogEntry* WorkLog::Find(std::string_view id) {
  if (id.empty()) return nullptr;
  for (WorkLogEntry& e : entries) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

const WorkLogEntry* WorkLog::Find(std::string_view id) const { return const_cast<WorkLog*>(this)->Find(id); }

WorkLogEntry* WorkLog::FindCurrent() {
  // Extend runs ten times a second on logs that can hold years of entries: look where the current entry was put.
  if (currentIndexHint_ < entries.size() && !currentEntryId.empty() &&
      entries[currentIndexHint_].id == currentEntryId) {
    return &entries[currentIndexHint_];
  }
  currentIndexHint_ = kNoIndex;
  return Find(currentEntryId);
}

std::string WorkLog::NewEntryId(double now) {
  ++idCounter;
  long long seconds = 0;
  if (std::isfinite(now) && std::fabs(now) < 9.2e18) seconds = static_cast<long long>(now);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, "-%lld-%u", seconds, idCounter);
  return idPrefix + suffix;
}

void WorkLog::Extend(double delta, double now, const std::string& person) {
  if (delta == 0.0 || !std::isfinite(delta)) return;
  WorkLogEntry* cur = FindCurrent();
  if (delta > 0.0) {
    if (cur != nullptr && !cur->deleted && cur->person == person && now - cur->end <= delta + kContinueTolerance) {
      cur->end += delta;
      cur->modified = now;
      return;
    }
    WorkLogEntry entry;
    entry.id = NewEntryId(now);
    entry.person = person;
    entry.start = now - delta;
    entry.end = now;
    entry.modified = now;
    // The hint may be used only while the new entry is the first with its id (a restored log could hold it).
    bool unique = Find(entry.id) == nullptr;
    currentEntryId = entry.id;
    entries.push_back(std::move(entry));
    currentIndexHint_ = unique ? entries.size() - 1 : kNoIndex;
    return;
  }
  if (cur == nullptr) return;
  cur->end = std::max(cur->end + delta, cur->start);
  cur->modified = now;
  if (EntrySeconds(*cur) < kShortestEntry) {
    std::string id = cur->id;
    std::erase_if(entries, [&](const WorkLogEntry& e) { return e.id == id; });
    currentEntryId.clear();
    currentIndexHint_ = kNoIndex;
  }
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
  last = midnight(year, month, day + 1) - 1;
  // Only trust the bounds where they give the same dates as the per-entry conversion would.
  return first >= 0 && FormatLocalDate(static_cast<double>(first)) == date &&
         FormatLocalDate(static_cast<double>(last)) == date &&
         FormatLocalDate(static_cast<double>(first - 1)) != date &&
         FormatLocalDate(static_cast<double>(last + 1)) != date;
}

}  // namespace

double SecondsForPersonOnDate(const WorkLog& log, std::string_view date, std::string_view person) {
  std::int64_t first = 0, last = 0;
  bool bounded = LocalDayBounds(date, first, last);
  double sum = 0.0;
  for (const WorkLogEntry& e : log.entries) {
    if (e.deleted || e.person != person) continue;
    bool onDate = false;
    if (bounded) {
      std::int64_t t = RoundToWholeSeconds(e.start);
      onDate = t >= first && t <= last;
    } else {
      onDate = FormatLocalDate(e.start) == date;
    }
    if (onDate) sum += EntrySeconds(e);
  }
  return sum;
}

std::map<std::string, double> SecondsByPerson(const WorkLog& log) {
  std::map<std::string, double> byPerson;
  for (const WorkLogEntry& e : log.entries) {
    if (!e.deleted) byPerson[e.person] += EntrySeconds(e);
  }
  return byPerson;
}

}  // namespace korvelin
