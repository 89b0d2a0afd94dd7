#pragma once
// The user-interface texts in five languages, compiled from resources/texts.tsv at build time.
//
// [thread-safe]: constant data that lives for the whole process.

#include <cstddef>
#include <span>

namespace korvelin {

// The columns of a row, in table order.
inline constexpr std::size_t kTextColumnEnglish = 0;
inline constexpr std::size_t kTextColumnGerman = 1;
inline constexpr std::size_t kTextColumnSpanish = 2;
inline constexpr std::size_t kTextColumnFrench = 3;
inline constexpr std::size_t kTextColumnItalian = 4;
inline constexpr std::size_t kTextColumnCount = 5;

// One text in every language. columns[0] is the complete key, context included ("status@@TRACKING"); the others
// are UTF-8 translations, never null, empty where the translator left the column empty.
struct TextRow {
  const char* columns[kTextColumnCount];
};

// Every row of the table, in the order of the file; keys do not repeat.
std::span<const TextRow> TextTable();

}  // namespace korvelin
