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

#include "korvelin/work_log_store.h"

namespace korvelin {

// One entry of the log, copied out of it (the work-log page's rows, a log made elsewhere).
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
inline double EntrySeconds(double start, double end) { return end - start > 0.0 ? end - start : 0.0; }
inline double EntrySeconds(const WorkLogEntry& e) { return EntrySeconds(e.start, e.end); }

// The log keeps its entries compactly (WorkLogStore), and its sums (live seconds, per person, per person and day) and
// the list of its live entries from one query to the next, bringing them up to date when it changes: counting, which
// only moves the end of the current entry or appends a new one, costs them nothing; any other change makes the next
// query pass over the log once. The sums add the entries in their order, as one pass over the log would, whenever
// they were brought up to date.
class WorkLog {
 public:
  static constexpr std::size_t kNotFound = WorkLogStore::kNone;

  std::string currentEntryId;  // the entry Extend may continue; "" = none
  std::string idPrefix = "local";
  std::uint32_t idCounter = 0;

  std::size_t Size() const { return store_.Size(); }
  bool Empty() const { return store_.Empty(); }
  // A copy of the entry at an index (< Size()), in the order of the log.
  WorkLogEntry Entry(std::size_t index) const;
  const WorkLogStore& Store() const { return store_; }

  // Hands a counted change to the log: continues the current segment or opens a new one (positive delta),
  // shortens the current one (negative delta). Zero and non-finite deltas change nothing.
  void Extend(double delta, double now, const std::string& person);
  // The index of the first entry with this id, or kNotFound; "" finds nothing.
  std::size_t Find(std::string_view id) const;
  // prefix + "-<whole seconds of now>-<counter>", advancing the counter.
  std::string NewEntryId(double now);
  // Sets the comment of the first entry with this id and its time of change; false when there is none.
  bool SetComment(std::string_view id, const std::string& comment, double now);
  // Marks the entry at an index deleted, changed at `now`.
  void MarkDeleted(std::size_t index, double now);
  // Marks every live entry deleted, changed at `now` (entries deleted before keep their time of change).
  void MarkAllDeleted(double now);
  // Removes every entry.
  void Clear();
  // Appends an entry as it stands (a log made elsewhere); counting goes through Extend.
  void Add(const WorkLogEntry& entry);

  // The tab-separated text: "KORVELIN-LOG\t1\n", then one "E" row per entry.
  std::string ToText() const;
  // The size of the text, exactly; with `toFirstNul`, only up to its first NUL byte (a state's string item ends
  // there).
  std::size_t TextSize(bool toFirstNul = false) const;
  // The text handed to `sink` in pieces (the first line, then row by row), its first `limit` bytes only, for a
  // writer that keeps it elsewhere without a copy of the whole.
  void WriteText(const std::function<void(std::string_view)>& sink,
                 std::size_t limit = static_cast<std::size_t>(-1)) const;
  // Replaces the entries by the text's well-formed "E" rows, sorted by start; keeps prefix and counter.
  void Parse(std::string_view text);
  // Replaces the entries by ones read before (WorkLogTextReader); no current entry afterwards. Allocates nothing.
  void ReplaceEntries(WorkLogStore&& parsed) noexcept;

  // --- sums and listing, kept between queries
  // Seconds of the live entries.
  double LiveSeconds() const;
  // Seconds of a person's live entries whose start, rounded to whole seconds, falls on a local date "YYYY-MM-DD".
  double SecondsOnDate(std::string_view date, std::string_view person) const;
  // Seconds of the live entries per person, in ascending byte order of the names.
  std::map<std::string, double> SecondsPerPerson() const;
  // The entries as the work-log page lists them, the last entry first: all of them, or the live ones only.
  std::size_t ListedCount(bool withDeleted) const;
  // The index in the log of the entry at a place of that list (< ListedCount).
  std::size_t ListedIndex(std::size_t place, bool withDeleted) const;

 private:
  static constexpr std::size_t kNoIndex = kNotFound;

  std::size_t CurrentIndex() const;
  std::size_t FindCurrent();
  // The size of the text up to its first NUL byte, found by making it (a NUL byte in a text is rare).
  std::size_t TextSizeUpToNul() const;
  bool LiveFor(std::size_t index) const { return !store_.Deleted(index); }
  double SecondsOf(std::size_t index) const { return EntrySeconds(store_.Start(index), store_.End(index)); }
  // A change the kept sums cannot follow.
  void AnyChange() noexcept;
  // A change of the entry at `index` that moves no other entry: the sums follow it when it is the one they leave
  // out.
  void EntryChanged(std::size_t index);
  // The entry just appended becomes the one the sums leave out; the one before it joins them.
  void Appended();
  // Makes the sums, the day's sum or the list of live entries for the entries as they are when they are out of date.
  void EnsureSums() const;
  void EnsureDay(std::string_view date, std::string_view person) const;
  void EnsureLiveList() const;
  bool OnDay(double start) const;

  WorkLogStore store_;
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
  // Indices of the live entries, ascending: made only for the page's list of live entries.
  struct LiveList {
    std::uint64_t made = 0;
    PackedArray<std::uint32_t> indices;
  };
  mutable Sums sums_;
  mutable Day day_;
  mutable LiveList live_;
};

// Reads a work-log text handed over in pieces (a state's item as it comes from the host's stream), as WorkLog::Parse
// reads the whole: the entries are built as the rows come, and only a row cut between two pieces is copied.
class WorkLogTextReader {
 public:
  void Feed(std::string_view piece);
  // The entries read, sorted by start, in as little memory as they need.
  WorkLogStore Finish();

 private:
  void ReadLine(std::string_view line);

  WorkLogStore store_;
  std::string partial_;        // the start of a row whose end is still to come
  bool skipping_ = false;      // inside a line that is no row
  std::string id_, person_, comment_;  // unescaped fields, reused from row to row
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

// Seconds of a person's live entries whose start, rounded to whole seconds, falls on a local date "YYYY-MM-DD".
inline double SecondsForPersonOnDate(const WorkLog& log, std::string_view date, std::string_view person) {
  return log.SecondsOnDate(date, person);
}
// Seconds of the live entries per person, in ascending byte order of the names.
inline std::map<std::string, double> SecondsByPerson(const WorkLog& log) { return log.SecondsPerPerson(); }

}  // namespace korvelin
