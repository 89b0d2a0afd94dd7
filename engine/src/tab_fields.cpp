/*
 * Escapes, unescapes and splits tab-separated text fields. Escaping writes backslash, tab and
 * newline as two-character sequences so a field can sit in a tab-separated line, and unescaping
 * reverses them. The split functions give views into the line, valid only while it lives.
 */
#include "korvelin/tab_fields.h"

#include <emmintrin.h>

#include <bit>

namespace korvelin {

void AppendEscapedField(std::string& out, std::string_view text) {
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\' && c != '\t' && c != '\n' && c != '\r') continue;
    // Untouched runs between special characters are appended in one piece, not byte by byte.
    out.append(text.data() + runStart, i - runStart);
    runStart = i + 1;
    if (c == '\\') out.append("\\\\");
    if (c == '\t') out.append("\\t");
    if (c == '\n') out.append("\\n");
  }
  out.append(text.data() + runStart, text.size() - runStart);
}

std::string EscapeField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscapedField(out, text);
  return out;
}

void UnescapeFieldInto(std::string_view field, std::string& out) {
  out.clear();
  if (field.find('\\') == std::string_view::npos) {
    out.assign(field);
    return;
  }
  for (std::size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    // A lone backslash at the end is kept as it is.
    if (c != '\\' || i + 1 == field.size()) {
      out.push_back(c);
      continue;
    }
    char next = field[++i];
    // Any other escaped character stands for itself, so two backslashes give one.
    out.push_back(next == 't' ? '\t' : next == 'n' ? '\n' : next);
  }
}

std::string UnescapeField(std::string_view field) {
  std::string out;
  UnescapeFieldInto(field, out);
  return out;
}

std::size_t SplitTabsInto(std::string_view line, std::span<std::string_view> fields) {
  // Rows hold many short fields, and long logs hundreds of thousands of rows: sixteen bytes are searched for tabs
  // at once (SSE2 is part of every x86-64), the last few one by one.
  std::size_t count = 0;
  std::size_t start = 0;
  auto endField = [&](std::size_t tab) {
    // Fields beyond the span are counted but not stored: "a\tb\tc" with two slots stores "a" and
    // "b" and returns 3, so a caller can see that the line did not fit.
    if (count < fields.size()) fields[count] = line.substr(start, tab - start);
    ++count;
    start = tab + 1;
  };
  std::size_t i = 0;
  const __m128i tabs = _mm_set1_epi8('\t');
  for (; line.size() - i >= 16; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
    // Each set bit marks a tab. The lowest is taken first and then cleared, so fields come in
    // order.
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tabs))); mask != 0;
         mask &= mask - 1) {
      endField(i + static_cast<std::size_t>(std::countr_zero(mask)));
    }
  }
  for (; i < line.size(); ++i) {
    if (line[i] == '\t') endField(i);
  }
  if (count < fields.size()) fields[count] = line.substr(start);
  return count + 1;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    // An empty line, or one ending in a tab, still gives a last empty field.
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

}  // namespace korvelin
