#pragma once
// The project's record of who worked when: timed segments per person, with totals per person and per day.
//
// Threads: plain value records. The plug-in's own log lives in its ProjectState and every use of it holds the
// project mutex; a temporary log (the album's per-song sums) belongs to its caller.

#include <cstdint>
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
};

// Seconds an entry counts for: never negative.
inline double EntrySeconds(const WorkLogEntry& e) { return e.end - e.start > 0.0 ? e.end - e.start : 0.0; }

class WorkLog {
 public:
  std::vector<WorkLogEntry> entries;
  std::string currentEntryId;  // the entry Extend may continue; "" = none
  std::string idPrefix = "local";
  std::uint32_t idCounter = 0;

  // Hands a counted change to the log: continues the current segment or opens a new one (positive delta),
  // shortens the current one (negative delta). Zero and non-finite deltas change nothing.
  void Extend(double delta, double now, const std::string& person);
  // The first entry with this id, or null; "" finds nothing. The pointer lives until the log changes.
  WorkLogEntry* Find(std::string_view id);
  const WorkLogEntry* Find(std::string_view id) const;
  // prefix + "-<whole seconds of now>-<counter>", advancing the counter.
  std::string NewEntryId(double now);

  // The tab-separated text: "KORVELIN-LOG\t1\n", then one "E" row per entry.
  std::string ToText() const;
  // Replaces the entries by the text's well-formed "E" rows, sorted by start; keeps prefix and counter.
  void Parse(std::string_view text);
  // Replaces the entries by ones read before (ParseWorkLogEntries); no current entry afterwards. Allocates nothing.
  void ReplaceEntries(std::vector<WorkLogEntry>&& parsed) noexcept;

 private:
  WorkLogEntry* FindCurrent();
  // Index of the current entry when it is known to be the first entry with its id; checked before each use.
  std::size_t currentIndexHint_ = static_cast<std::size_t>(-1);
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
double SecondsForPersonOnDate(const WorkLog& log, std::string_view date, std::string_view person);
// Seconds of the live entries per person, in ascending byte order of the names.
std::map<std::string, double> SecondsByPerson(const WorkLog& log);

}  // namespace korvelin
