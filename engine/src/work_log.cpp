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

const WorkLogEntry* WorkLog::Find(std::string_view id) const {
  if (id.empty()) return nullptr;
  for (const WorkLogEntry& e : entries_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

std::size_t WorkLog::CurrentIndex() const {
  // Extend runs ten times a second on logs that can hold years of entries: look where the current entry was put.
  if (currentIndexHint_ < entries_.size() && !currentEntryId.empty() &&
      entries_[currentIndexHint_].id == currentEntryId) {
    return currentIndexHint_;
  }
  const WorkLogEntry* e = Find(currentEntryId);
  return e == nullptr ? kNoIndex : static_cast<std::size_t>(e - entries_.data());
}

WorkLogEntry* WorkLog::FindCurrent() {
  const std::size_t index = CurrentIndex();
  currentIndexHint_ = index;
  return index == kNoIndex ? nullptr : &entries_[index];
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
  const std::size_t index = currentIndexHint_;
  if (delta > 0.0) {
    if (cur != nullptr && !cur->deleted && cur->person == person && now - cur->end <= delta + kContinueTolerance) {
      cur->end += delta;
      cur->modified = now;
      EntryChanged(index);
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
    entries_.push_back(std::move(entry));
    currentIndexHint_ = unique ? entries_.size() - 1 : kNoIndex;
    Appended();
    return;
  }
  if (cur == nullptr) return;
  cur->end = std::max(cur->end + delta, cur->start);
  cur->modified = now;
  if (EntrySeconds(*cur) < kShortestEntry) {
    std::string id = cur->id;
    std::erase_if(entries_, [&](const WorkLogEntry& e) { return e.id == id; });
    currentEntryId.clear();
    currentIndexHint_ = kNoIndex;
    AnyChange();
    return;
  }
  EntryChanged(index);
}

bool WorkLog::SetComment(std::string_view id, const std::string& comment, double now) {
  const WorkLogEntry* found = Find(id);
  if (found == nullptr) return false;
  WorkLogEntry& e = entries_[static_cast<std::size_t>(found - entries_.data())];
  e.comment = comment;
  e.modified = now;  // no sum reads the comment or the time of change
  return true;
}

void WorkLog::Add(WorkLogEntry entry) {
  entries_.push_back(std::move(entry));
  AnyChange();
}

// --- the kept sums --------------------------------------------------------------------------------------------

void WorkLog::AnyChange() noexcept { ++changes_; }

void WorkLog::EntryChanged(std::size_t index) {
  if (index == kNoIndex || index != sums_.hot) AnyChange();
}

void WorkLog::Appended() {
  const std::size_t added = entries_.size() - 1;
  const bool current = currentIndexHint_ == added;
  if (sums_.made != changes_ || !current || (sums_.hot != kNoIndex && sums_.hot + 1 != added)) {
    AnyChange();
    return;
  }
  // The entry left out so far joins the sums, the new current entry is left out instead.
  if (sums_.hot != kNoIndex) {
    const WorkLogEntry& joining = entries_[sums_.hot];
    if (!joining.deleted) {
      sums_.live += EntrySeconds(joining);
      sums_.perPerson[joining.person] += EntrySeconds(joining);
      if (day_.made == changes_ && joining.person == day_.person && OnDay(joining)) {
        day_.seconds += EntrySeconds(joining);
      }
    }
  }
  sums_.hot = added;
  if (!entries_[added].deleted) sums_.liveIndex.push_back(static_cast<std::uint32_t>(added));
}

void WorkLog::EnsureSums() const {
  if (sums_.made == changes_) return;
  const std::size_t current = CurrentIndex();
  sums_.hot = current != kNoIndex && current + 1 == entries_.size() ? current : kNoIndex;
  sums_.live = 0.0;
  sums_.perPerson.clear();
  sums_.liveIndex.clear();
  // Entries of one person come in runs: the map is looked up once a run.
  double* personSum = nullptr;
  const std::string* person = nullptr;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const WorkLogEntry& e = entries_[i];
    if (e.deleted) continue;
    sums_.liveIndex.push_back(static_cast<std::uint32_t>(i));
    if (i == sums_.hot) continue;
    sums_.live += EntrySeconds(e);
    if (person == nullptr || *person != e.person) {
      personSum = &sums_.perPerson[e.person];
      person = &e.person;
    }
    *personSum += EntrySeconds(e);
  }
  sums_.made = changes_;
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

bool WorkLog::OnDay(const WorkLogEntry& e) const {
  if (day_.bounded) {
    const std::int64_t t = RoundToWholeSeconds(e.start);
    return t >= day_.first && t <= day_.last;
  }
  return FormatLocalDate(e.start) == day_.date;
}

void WorkLog::EnsureDay(std::string_view date, std::string_view person) const {
  EnsureSums();
  if (day_.made == changes_ && day_.date == date && day_.person == person) return;
  day_.date = date;
  day_.person = person;
  day_.bounded = LocalDayBounds(date, day_.first, day_.last);
  day_.seconds = 0.0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const WorkLogEntry& e = entries_[i];
    if (i == sums_.hot || e.deleted || e.person != person) continue;
    if (OnDay(e)) day_.seconds += EntrySeconds(e);
  }
  day_.made = changes_;
}

double WorkLog::LiveSeconds() const {
  EnsureSums();
  double live = sums_.live;
  if (sums_.hot != kNoIndex && !entries_[sums_.hot].deleted) live += EntrySeconds(entries_[sums_.hot]);
  return live;
}

double WorkLog::SecondsOnDate(std::string_view date, std::string_view person) const {
  EnsureDay(date, person);
  double seconds = day_.seconds;
  if (sums_.hot != kNoIndex) {
    const WorkLogEntry& e = entries_[sums_.hot];
    if (!e.deleted && e.person == person && OnDay(e)) seconds += EntrySeconds(e);
  }
  return seconds;
}

std::map<std::string, double> WorkLog::SecondsPerPerson() const {
  EnsureSums();
  std::map<std::string, double> perPerson = sums_.perPerson;
  if (sums_.hot != kNoIndex && !entries_[sums_.hot].deleted) {
    perPerson[entries_[sums_.hot].person] += EntrySeconds(entries_[sums_.hot]);
  }
  return perPerson;
}

std::size_t WorkLog::ListedCount(bool withDeleted) const {
  if (withDeleted) return entries_.size();
  EnsureSums();
  return sums_.liveIndex.size();
}

const WorkLogEntry& WorkLog::Listed(std::size_t place, bool withDeleted) const {
  if (withDeleted) return entries_[entries_.size() - 1 - place];
  EnsureSums();
  return entries_[sums_.liveIndex[sums_.liveIndex.size() - 1 - place]];
}

}  // namespace korvelin
