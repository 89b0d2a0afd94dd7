#pragma once
// UTF-8 decoding for text layout. Never reads past the end of the view; a malformed or cut-short sequence decodes as
// U+FFFD and consumes one byte, so offsets always stay on byte positions that a well-formed text would have.

#include <cstddef>
#include <string_view>

namespace vg::detail {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the character at byte `pos` (< text.size()) and advances `pos` past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace vg::detail
