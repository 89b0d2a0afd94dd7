#include <algorithm>
#include <array>
#include <cmath>

#include "fw/number_text.h"
#include "korvelin/tab_fields.h"
#include "korvelin/work_log.h"

namespace korvelin {

namespace {
constexpr std::string_view kMagicLine = "KORVELIN-LOG\t1\n";
constexpr std::size_t kRowFields = 7;
}  // namespace

std::string WorkLog::ToText() const {
  std::string text(kMagicLine);
  text.reserve(kMagicLine.size() + entries.size() * 96);
  for (const WorkLogEntry& e : entries) {
    text.append("E\t");
    AppendEscapedField(text, e.id);
    text.push_back('\t');
    AppendEscapedField(text, e.person);
    text.push_back('\t');
    fw::AppendFixed(text, e.start, 3);
    text.push_back('\t');
    fw::AppendFixed(text, e.end, 3);
    text.append(e.deleted ? "\t1\t" : "\t0\t");
    fw::AppendFixed(text, e.modified, 3);
    text.push_back('\t');
    AppendEscapedField(text, e.comment);
    text.push_back('\n');
  }
  return text;
}

void WorkLog::Parse(std::string_view text) {
  entries.clear();
  currentEntryId.clear();
  currentIndexHint_ = static_cast<std::size_t>(-1);
  entries.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  std::array<std::string_view, kRowFields> fields;
  ForEachLine(text, [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 2 || line[0] != 'E' || line[1] != '\t') return;
    if (SplitTabsInto(line.substr(2), fields) < kRowFields) return;
    WorkLogEntry e;
    e.id = UnescapeField(fields[0]);
    e.start = fw::ParseLeadingDouble(fields[2]);
    e.end = fw::ParseLeadingDouble(fields[3]);
    if (e.id.empty() || !std::isfinite(e.start) || !std::isfinite(e.end)) return;
    e.person = UnescapeField(fields[1]);
    e.deleted = fields[4] == "1";
    e.modified = fw::ParseLeadingDouble(fields[5]);
    e.comment = UnescapeField(fields[6]);
    entries.push_back(std::move(e));
  });
  auto byStart = [](const WorkLogEntry& a, const WorkLogEntry& b) { return a.start < b.start; };
  // Logs are written in the order they grew, so they are nearly always sorted already.
  if (!std::is_sorted(entries.begin(), entries.end(), byStart)) std::stable_sort(entries.begin(), entries.end(), byStart);
}

}  // namespace korvelin
