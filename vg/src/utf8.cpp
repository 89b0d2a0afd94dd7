/*
 * Decodes the character at byte pos, which must be below text.size() because the lead byte is read
 * unchecked, and advances pos past the bytes used. Invalid leads, truncated sequences, overlong
 * forms, surrogates and values above 0x10FFFF all yield kReplacementChar.
 */
#include "utf8.h"

namespace vg::detail {

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1Fu;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0Fu;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07u;
    minimum = 0x10000;
  } else {
    ++pos;
    return kReplacementChar;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (pos + i >= text.size() || (static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) {
      // Cut short: the lead and the continuation bytes present make one replacement.
      pos += i;
      return kReplacementChar;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3Fu);
  }
  // These rejections consume only the lead byte, so the continuation bytes that follow are decoded
  // again as characters of their own; e.g. C0 80 gives 0, below the minimum 0x80.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacementChar;
  }
  pos += length;
  return cp;
}

}  // namespace vg::detail
