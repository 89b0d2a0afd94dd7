#pragma once
// The project's record of who worked when: timed segments per person, with totals per person and per day.
//
// Threads: plain value records. The plug-in's own log lives in its ProjectState and every use of it holds the
// project mutex, queries included (they bring the kept sums up to date); a temporary log belongs to its caller.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korvelin {

struct WorkLogEntry {
  std::string id;
  std::string person;
  double start = 0.0;     // wall-clock seconds since 1970
  double end = 0.0;
  std::string comment;
  bool deleted = false;   // stays in the log and its text, counts in no sum
  double modified = 0.0;  // wall-clock seconds of the last change

  friend bool operator==(const WorkLogEntry&, const WorkLogEntry&) = default;
};

// Seconds an entry counts for: never negative.
inline double EntrySeconds(const WorkLogEntry& e) { return e.end - e.start > 0.0 ? e.end - e.start : 0.0; }

// The log keeps its sums (live seconds, per person, per person and day) and the list of its live entries from one
// query to the next, and brings them up to date when it changes: counting, which only moves the end of the current
// entry or appends a new one, costs them nothing; any other change makes the next query pass over the log once.
// The sums add the entries in their order, as one pass over the log would, whenever they were brought up to date.
class WorkLog {
 public:
  std::string currentEntryId;  // the entry Extend may continue; "" = none
  std::string idPrefix = "local";
  std::uint32_t idCounter = 0;

  const std::vector<WorkLogEntry>& Entries() const { return entries_; }

  // Hands a counted change to the log: continues the current segment or opens a new one (positive delta),
  // shortens the current one (negative delta). Zero and non-finite deltas change nothing.
  void Extend(double delta, double now, const std::string& person);
  // The first entry with this id, or null; "" finds nothing. The pointer lives until the log changes.
  const WorkLogEntry* Find(std::string_view id) const;
  // prefix + "-<whole seconds of now>-<counter>", advancing the counter.
  std::string NewEntryId(double now);
  // Sets the comment of the first entry with this id and its time of change; false when there is none.
  bool SetComment(std::string_view id, const std::string& comment, double now);
  // Any other change: f receives the entries to change as it likes.
  template <typename F>
  void Edit(F&& f) {
    f(entries_);
    AnyChange();
  }
  // Appends an entry as it stands (a log made elsewhere); counting goes through Extend.
  void Add(WorkLogEntry entry);

  // The tab-separated text: "KORVELIN-LOG\t1\n", then one "E" row per entry.
  std::string ToText() const;
  // The same text handed to `sink` in pieces (the first line, then row by row), for a writer that keeps it
  // elsewhere without a copy of the whole.
  void WriteText(const std::function<void(std::string_view)>& sink) const;
  // About the size of the text, rather more than less.
  std::size_t TextSizeHint() const;
  // Replaces the entries by the text's well-formed "E" rows, sorted by start; keeps prefix and counter.
  void Parse(std::string_view text);
  // Replaces the entries by ones read before (ParseWorkLogEntries); no current entry afterwards. Allocates nothing.
  void ReplaceEntries(std::vector<WorkLogEntry>&& parsed) noexcept;

  // --- sums and listing, kept between queries
  // Seconds of the live entries.
  double LiveSeconds() const;
  // Seconds of a person's live entries whose start, rounded to whole seconds, falls on a local date "YYYY-MM-DD".
  double SecondsOnDate(std::string_view date, std::string_view person) const;
  // Seconds of the live entries per person, in ascending byte order of the names.
  std::map<std::string, double> SecondsPerPerson() const;
  // The entries as the work-log page lists them, the last entry first: all of them, or the live ones only.
  std::size_t ListedCount(bool withDeleted) const;
  // The listed entry at a place of that list (< ListedCount).
  const WorkLogEntry& Listed(std::size_t place, bool withDeleted) const;

 private:
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

  WorkLogEntry* FindCurrent();
  std::size_t CurrentIndex() const;
  // A change the kept sums cannot follow.
  void AnyChange() noexcept;
  // A change of the entry at `index` that moves no other entry: the sums follow it when it is the one they leave
  // out.
  void EntryChanged(std::size_t index);
  // The entry just appended becomes the one the sums leave out; the one before it joins them.
  void Appended();
  // Makes the sums, or the day's sum, for the entries as they are when they are out of date.
  void EnsureSums() const;
  void EnsureDay(std::string_view date, std::string_view person) const;
  bool OnDay(const WorkLogEntry& e) const;

  std::vector<WorkLogEntry> entries_;
  // Counts the changes the kept sums cannot follow; they are up to date when made at the current count.
  std::uint64_t changes_ = 1;
  // Index of the current entry when it is known to be the first entry with its id; checked before each use.
  std::size_t currentIndexHint_ = kNoIndex;

  // The kept sums, over every entry but `hot`: the last entry, when it is the current one (which Extend changes).
  struct Sums {
    std::uint64_t made = 0;  // changes_ when made; 0: never
    std::size_t hot = kNoIndex;
    double live = 0.0;
    std::map<std::string, double> perPerson;
    std::vector<std::uint32_t> liveIndex;  // indices of the live entries, ascending (hot included)
  };
  struct Day {
    std::uint64_t made = 0;
    std::string date;
    std::string person;
    bool bounded = false;  // the date is the span [first, last] of whole seconds
    std::int64_t first = 0;
    std::int64_t last = 0;
    double seconds = 0.0;  // without Sums::hot
  };
  mutable Sums sums_;
  mutable Day day_;
};

// One "E" row of the work-log text: the numbers read, the texts still escaped (views into the line).
struct WorkLogRow {
  std::string_view id;
  std::string_view person;
  double start = 0.0;
  double end = 0.0;
  bool deleted = false;
  std::string_view modified;
  std::string_view comment;
};
// Reads one line (without its line feed) as WorkLog::Parse does; false for a line that Parse skips.
bool ReadWorkLogRow(std::string_view line, WorkLogRow& row);
// The entries of a work-log text as WorkLog::Parse reads them, sorted by start.
std::vector<WorkLogEntry> ParseWorkLogEntries(std::string_view text);

// Seconds of a person's live entries whose start, rounded to whole seconds, falls on a local date "YYYY-MM-DD".
inline double SecondsForPersonOnDate(const WorkLog& log, std::string_view date, std::string_view person) {
  return log.SecondsOnDate(date, person);
}
// Seconds of the live entries per person, in ascending byte order of the names.
inline std::map<std::string, double> SecondsByPerson(const WorkLog& log) { return log.SecondsPerPerson(); }

}  // namespace korvelin
