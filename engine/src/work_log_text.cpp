#include <algorithm>
#include <array>
#include <cmath>

#include "fw/number_text.h"
#include "korvelin/tab_fields.h"
#include "korvelin/work_log.h"
#include "platform/large_memory.h"

namespace korvelin {

namespace {
constexpr std::string_view kMagicLine = "KORVELIN-LOG\t1\n";
constexpr std::size_t kRowFields = 7;

// Whether an escaped field unescapes to at least one byte that is not a carriage return.
bool HasIdBytes(std::string_view field) {
  for (std::size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    if (c == '\\' && i + 1 < field.size()) c = field[++i];  // an escaped tab or line feed is no carriage return either
    if (c != '\r') return true;
  }
  return false;
}

constexpr std::string_view kRowStart = "E\t";

// Lines that begin with "E" and a tab: an upper bound of the rows a text holds.
std::size_t CountRowCandidates(std::string_view text) {
  std::size_t count = 0;
  ForEachLineStartingWith(text, kRowStart, [&count](std::string_view) { ++count; });
  return count;
}
}  // namespace

std::string WorkLog::ToText() const {
  std::string text;
  text.reserve(TextSizeHint());
  WriteText([&text](std::string_view piece) { text.append(piece); });
  return text;
}

std::size_t WorkLog::TextSizeHint() const {
  // Three times "%.3f" of a time since 1970 (14 bytes), the flag, nine separators; escaping at most doubles a field.
  constexpr std::size_t kFixedPerRow = 3 * 16 + 12;
  std::size_t size = kMagicLine.size();
  for (const WorkLogEntry& e : entries_) size += kFixedPerRow + 2 * (e.id.size() + e.person.size() + e.comment.size());
  return size;
}

void WorkLog::WriteText(const std::function<void(std::string_view)>& sink) const {
  sink(kMagicLine);
  std::string row;
  for (const WorkLogEntry& e : entries_) {
    row.assign("E\t");
    AppendEscapedField(row, e.id);
    row.push_back('\t');
    AppendEscapedField(row, e.person);
    row.push_back('\t');
    fw::AppendFixed(row, e.start, 3);
    row.push_back('\t');
    fw::AppendFixed(row, e.end, 3);
    row.append(e.deleted ? "\t1\t" : "\t0\t");
    fw::AppendFixed(row, e.modified, 3);
    row.push_back('\t');
    AppendEscapedField(row, e.comment);
    row.push_back('\n');
    sink(row);
  }
}

bool ReadWorkLogRow(std::string_view line, WorkLogRow& row) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() < 2 || line[0] != 'E' || line[1] != '\t') return false;
  std::array<std::string_view, kRowFields> fields;
  if (SplitTabsInto(line.substr(2), fields) < kRowFields) return false;
  // An id of nothing but carriage returns is written as an empty field, which the next read would drop: the row
  // is refused now, so that a log reads back as it was written.
  if (!HasIdBytes(fields[0])) return false;
  row.start = fw::ParseLeadingDouble(fields[2]);
  row.end = fw::ParseLeadingDouble(fields[3]);
  if (!std::isfinite(row.start) || !std::isfinite(row.end)) return false;
  row.id = fields[0];
  row.person = fields[1];
  row.deleted = fields[4] == "1";
  row.modified = fields[5];
  row.comment = fields[6];
  return true;
}

std::vector<WorkLogEntry> ParseWorkLogEntries(std::string_view text) {
  std::vector<WorkLogEntry> entries;
  // Room for the lines that may be rows, and no more: a text of bare line feeds reserves nothing.
  entries.reserve(CountRowCandidates(text));
  platform::PreferLargePages(entries.data(), entries.capacity() * sizeof(WorkLogEntry));
  ForEachLineStartingWith(text, kRowStart, [&](std::string_view line) {
    WorkLogRow row;
    if (!ReadWorkLogRow(line, row)) return;
    WorkLogEntry e;
    e.id = UnescapeField(row.id);
    e.person = UnescapeField(row.person);
    e.start = row.start;
    e.end = row.end;
    e.deleted = row.deleted;
    e.modified = fw::ParseLeadingDouble(row.modified);
    e.comment = UnescapeField(row.comment);
    entries.push_back(std::move(e));
  });
  auto byStart = [](const WorkLogEntry& a, const WorkLogEntry& b) { return a.start < b.start; };
  // Logs are written in the order they grew, so they are nearly always sorted already.
  if (!std::is_sorted(entries.begin(), entries.end(), byStart)) std::stable_sort(entries.begin(), entries.end(), byStart);
  return entries;
}

void WorkLog::ReplaceEntries(std::vector<WorkLogEntry>&& parsed) noexcept {
  entries_ = std::move(parsed);
  currentEntryId.clear();
  currentIndexHint_ = kNoIndex;
  AnyChange();
}

void WorkLog::Parse(std::string_view text) { ReplaceEntries(ParseWorkLogEntries(text)); }

}  // namespace korvelin
