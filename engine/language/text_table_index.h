#pragma once
// TextTableIndex: the text table's rows by their complete key, for translations into languages other than English.
//
// [thread-safe]: Instance() builds the process-wide index on first use (a thread that arrives during the
// construction waits for it); afterwards the index is only read. It is released at process exit.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>

#include "resources/text_table.h"

namespace korvelin {

// The 64-bit FNV-1a hash over all bytes of text.
std::uint64_t Fnv1a64(std::string_view text) noexcept;

struct Fnv1aHash {
  std::size_t operator()(std::string_view text) const noexcept { return static_cast<std::size_t>(Fnv1a64(text)); }
};

class TextTableIndex {
 public:
  // Indexes rows by columns[0]; the rows must outlive the index. When a key repeats, its first row wins.
  explicit TextTableIndex(std::span<const TextRow> rows);

  // The row whose complete key is key, or null.
  const TextRow* Find(std::string_view key) const;

  std::size_t Size() const { return rowsByKey.size(); }

  // The index of TextTable(), built on the first call.
  static const TextTableIndex& Instance();

 private:
  std::unordered_map<std::string_view, const TextRow*, Fnv1aHash> rowsByKey;
};

}  // namespace korvelin
