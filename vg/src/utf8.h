#pragma once
// UTF-8 decoding for text layout. Never reads past the end of the view. A cut-short sequence (a lead byte followed by
// fewer continuation bytes than it announces) decodes as one U+FFFD covering the bytes present; any other malformed
// byte decodes as U+FFFD on its own.

#include <cstddef>
#include <string_view>

namespace vg::detail {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the character at byte `pos` (< text.size()) and advances `pos` past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace vg::detail
