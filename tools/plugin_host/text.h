// Text helpers of the host tool: UTF-16 <-> UTF-8, locale-free numbers, hex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kvhost {

// Reads a NUL-terminated UTF-16 string of at most `capacity` units. Invalid surrogates become U+FFFD.
std::string Utf16ToUtf8(const char16_t* text, std::size_t capacity);
// Writes a NUL-terminated UTF-16 string into `out` (at most `capacity` units, NUL included; cut if longer).
void Utf8ToUtf16(std::string_view text, char16_t* out, std::size_t capacity);
// Reads a fixed, possibly unterminated char array.
std::string FixedString(const char* text, std::size_t capacity);

// Shortest round-trip text of `value` ("0.5", "-20", "1e-07"), independent of the process locale.
std::string FormatNumber(double value);
// `value` with `decimals` fixed decimals, independent of the process locale.
std::string FormatFixed(double value, int decimals);
// Parses a whole string as a number ("0.25", "-3", "1e3"); nullopt if anything is left over.
std::optional<double> ParseNumber(std::string_view text);

std::string HexBytes(std::span<const std::uint8_t> bytes, std::size_t maxBytes);
std::string HexUid(const char* bytes16);
std::string Hex32(std::uint32_t value);

}  // namespace kvhost
