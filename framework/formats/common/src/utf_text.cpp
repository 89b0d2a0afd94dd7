/*
 * Converts text between UTF-16 and UTF-8 and into fixed-size arrays. NextUtf8 decodes one
 * character and turns a bad lead byte, a bad continuation byte, a truncated sequence, an overlong
 * form, a surrogate or a value above U+10FFFF into U+FFFD. Both writers stop at an encoded NUL,
 * and before a character whose units plus the terminating NUL would not fit. UTF-16 input joins
 * surrogate pairs and replaces lone halves.
 */
#include "fw/formats/utf_text.h"

#include "fw/utf8.h"

namespace fw {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at `pos`, moving it on; malformed sequences give U+FFFD and move by one byte.
char32_t NextUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07u;
  } else {
    ++pos;
    return kReplacement;
  }
  // A sequence cut off by the end of the text consumes only its lead byte.
  if (pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh on the
    // next call.
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (next & 0x3Fu);
  }
  // Example: C0 80 decodes to 0, which is below the two-byte minimum 0x80, so it gives U+FFFD.
  const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return cp;
}

std::size_t Utf8Length(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

}  // namespace

std::string Utf16ToUtf8(const char16_t* text, std::size_t maxUnits) {
  std::string out;
  if (text == nullptr) return out;
  for (std::size_t i = 0; i < maxUnits && text[i] != 0; ++i) {
    char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A high surrogate in the last allowed unit has no partner inside the limit and becomes
      // U+FFFD.
      const bool paired = i + 1 < maxUnits && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
      if (paired) {
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00));
        ++i;
        continue;
      }
      unit = kReplacement;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      unit = kReplacement;
    }
    AppendUtf8(out, unit);
  }
  return out;
}

void Utf8ToUtf16(std::string_view text, char16_t* out, std::size_t capacity) {
  if (out == nullptr || capacity == 0) return;
  std::size_t used = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = NextUtf8(text, pos);
    if (cp == 0) break;
    const std::size_t units = cp >= 0x10000 ? 2 : 1;
    // One unit stays reserved for the NUL. With capacity 3, a surrogate pair fills units 0 and 1,
    // the NUL goes in unit 2, and any further character is dropped.
    if (used + units + 1 > capacity) break;
    if (units == 2) {
      out[used++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out[used++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out[used++] = static_cast<char16_t>(cp);
    }
  }
  out[used] = 0;
}

void CopyUtf8(std::string_view text, char* out, std::size_t capacity) {
  if (out == nullptr || capacity == 0) return;
  std::size_t used = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t start = pos;
    const char32_t cp = NextUtf8(text, pos);
    if (cp == 0) break;
    // Malformed bytes are written as the replacement character, so that the result is valid UTF-8.
    const std::size_t length = cp == kReplacement ? Utf8Length(cp) : pos - start;
    if (used + length + 1 > capacity) break;
    if (cp == kReplacement) {
      std::string encoded;
      AppendUtf8(encoded, cp);
      for (char c : encoded) out[used++] = c;
    } else {
      // Valid characters are copied as their own bytes, not re-encoded.
      for (std::size_t i = start; i < pos; ++i) out[used++] = text[i];
    }
  }
  out[used] = '\0';
}

}  // namespace fw
