#pragma once
// The field rules of every tab-separated text of the plug-in (work-log text, album table, album link block).
// Pure functions. [thread-safe]

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvelin {

// Backslash -> "\\", tab -> "\t", line feed -> "\n", carriage return dropped; every other byte as it is.
std::string EscapeField(std::string_view text);
void AppendEscapedField(std::string& out, std::string_view text);
// "\t" -> tab, "\n" -> line feed, "\x" -> x for any other x; a lone trailing backslash stays.
std::string UnescapeField(std::string_view field);
// The same into `out`, whose memory is reused from field to field.
void UnescapeFieldInto(std::string_view field, std::string& out);
// Cuts a line at every tab: n tabs give n + 1 fields, empty ones included. Views into the line.
std::vector<std::string_view> SplitTabs(std::string_view line);
// The same cut without allocating: stores the first fields.size() fields and returns how many fields the line has.
std::size_t SplitTabsInto(std::string_view line, std::span<std::string_view> fields);

// Calls f(line) for each line-feed-terminated line; a last line without a line feed is read too.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    f(text.substr(pos, end - pos));
    pos = end + 1;
  }
}

// The same for the lines that begin with `start` (not empty, no line feed in it) only, found by searching for
// `start` itself: lines of other kinds, however many, cost no call.
template <typename F>
void ForEachLineStartingWith(std::string_view text, std::string_view start, F&& f) {
  std::size_t pos = text.find(start);
  while (pos != std::string_view::npos) {
    if (pos > 0 && text[pos - 1] != '\n') {
      pos = text.find(start, pos + 1);  // inside a line
      continue;
    }
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    f(text.substr(pos, end - pos));
    pos = end < text.size() ? text.find(start, end + 1) : std::string_view::npos;
  }
}

}  // namespace korvelin
