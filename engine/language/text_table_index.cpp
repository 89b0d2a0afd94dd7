/*
 * Builds a hash map from each text row's English key to the row, hashed with 64-bit FNV-1a, and
 * answers lookups from one static instance made from TextTable() on first use.
 */
#include "language/text_table_index.h"

namespace korvelin {

std::uint64_t Fnv1a64(std::string_view text) noexcept {
  constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;
  constexpr std::uint64_t kPrime = 1099511628211ULL;
  std::uint64_t hash = kOffsetBasis;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kPrime;
  }
  return hash;
}

TextTableIndex::TextTableIndex(std::span<const TextRow> rows) : rowsByKey(8) {
  // Starts small and grows with the rows, keeping at most one key per bucket on average.
  rowsByKey.max_load_factor(1.0F);
  for (const TextRow& row : rows) {
    // Rows without an English key cannot be found and are skipped; the map keeps views of the
    // row's own key text, not copies.
    if (row.columns[kTextColumnEnglish] != nullptr) {
      rowsByKey.emplace(row.columns[kTextColumnEnglish], &row);
    }
  }
}

const TextRow* TextTableIndex::Find(std::string_view key) const {
  const auto found = rowsByKey.find(key);
  return found == rowsByKey.end() ? nullptr : found->second;
}

const TextTableIndex& TextTableIndex::Instance() {
  static const TextTableIndex index(TextTable());
  return index;
}

}  // namespace korvelin
