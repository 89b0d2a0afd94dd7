/*
 * Converts between UTF-8 and the UTF-16 of fixed-size string buffers, and formats and parses
 * numbers and hex. Numbers go through std::to_chars and std::from_chars, so the process locale
 * does not affect them. Both converters stop at a NUL or at the capacity. They put U+FFFD in place
 * of what they cannot decode.
 */
#include "text.h"

#include <charconv>
#include <system_error>

namespace kvhost {

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  // Encodes one code point in 1 to 4 bytes. Example: U+00E9 gives 0xC3 0xA9, from 0xC0 | 3 and
  // 0x80 | 0x29.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string Utf16ToUtf8(const char16_t* text, std::size_t capacity) {
  std::string out;
  // Stops at the first NUL or after `capacity` units, whichever comes first, so an unterminated
  // buffer is not read past its end.
  for (std::size_t i = 0; i < capacity && text[i] != 0; ++i) {
    char32_t unit = text[i];
    // A high surrogate joins the next unit only if that unit is a low surrogate within the
    // capacity. Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < capacity && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      // A lone high or low surrogate becomes U+FFFD.
      unit = 0xFFFD;
    }
    AppendUtf8(out, unit);
  }
  return out;
}

void Utf8ToUtf16(std::string_view text, char16_t* out, std::size_t capacity) {
  // With no room even for the NUL, `out` is left untouched.
  if (capacity == 0) return;
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // A byte that is neither ASCII nor a lead byte (a stray continuation byte, or 0xF8 and up)
    // stays U+FFFD and uses up one byte.
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      len = 2;
      cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      len = 3;
      cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      len = 4;
      cp = lead & 0x07u;
    }
    if (len > 1) {
      // A sequence cut off by the end of the text becomes one U+FFFD and uses up the rest of the
      // text.
      if (i + len > text.size()) {
        cp = 0xFFFD;
        len = text.size() - i;
      } else {
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
      }
    }
    i += len;
    if (cp >= 0x10000) {
      // The +2 and +1 checks keep one unit free for the NUL: capacity 128 holds at most 127 units.
      // A character that does not fit ends the output, so a surrogate pair is not split.
      if (n + 2 >= capacity) break;
      cp -= 0x10000;
      out[n++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      out[n++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      if (n + 1 >= capacity) break;
      out[n++] = static_cast<char16_t>(cp);
    }
  }
  out[n] = 0;
}

std::string FixedString(const char* text, std::size_t capacity) {
  std::size_t n = 0;
  while (n < capacity && text[n] != 0) ++n;
  return std::string(text, n);
}

std::string FormatNumber(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatFixed(double value, int decimals) {
  char buffer[128];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // When the fixed text does not fit the 128-byte buffer, as for 1e300, this falls back to the
  // shortest form.
  if (result.ec != std::errc{}) return FormatNumber(value);
  return std::string(buffer, result.ptr);
}

std::optional<double> ParseNumber(std::string_view text) {
  // A leading '+' is accepted here although from_chars rejects it, so "+1e3" gives 1000.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Leftover characters fail: "0.25x" gives nullopt, and so do an empty string and a lone "+".
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string HexBytes(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
  std::string out;
  // Example: 30 bytes with maxBytes 24 print 24 space-separated pairs, then " ...".
  const std::size_t n = bytes.size() < maxBytes ? bytes.size() : maxBytes;
  for (std::size_t i = 0; i < n; ++i) {
    if (i != 0) out += ' ';
    out += kHexDigits[bytes[i] >> 4];
    out += kHexDigits[bytes[i] & 0xF];
  }
  if (bytes.size() > n) out += " ...";
  return out;
}

// Prints all 16 bytes as 32 upper-case hex digits with no separators.
std::string HexUid(const char* bytes16) {
  std::string out;
  for (int i = 0; i < 16; ++i) {
    const auto b = static_cast<unsigned char>(bytes16[i]);
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0xF];
  }
  return out;
}

std::string Hex32(std::uint32_t value) {
  std::string out = "0x";
  bool started = false;
  for (int shift = 28; shift >= 0; shift -= 4) {
    const auto digit = (value >> shift) & 0xFu;
    // Leading zero digits are skipped but the last digit always prints, so 0 gives "0x0" and 0x1F
    // gives "0x1F".
    if (digit != 0 || started || shift == 0) {
      out += kHexDigits[digit];
      started = true;
    }
  }
  return out;
}

}  // namespace kvhost
