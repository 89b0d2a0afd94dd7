#include "platform/window_title_text.h"

#include <cstdint>

namespace platform {
namespace {

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::string TitleToUtf8(std::string_view bytes, TitleEncoding encoding) {
  bytes = bytes.substr(0, bytes.find('\0'));
  switch (encoding) {
    case TitleEncoding::kUtf8:
      return IsValidUtf8(bytes) ? std::string(bytes) : std::string();
    case TitleEncoding::kLatin1: {
      std::string text;
      text.reserve(bytes.size() * 2);
      for (const char byte : bytes) {
        const auto code = static_cast<std::uint8_t>(byte);
        if (code < 0x80) {
          text.push_back(byte);
        } else {
          text.push_back(static_cast<char>(0xC0 | (code >> 6)));
          text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
      }
      return text;
    }
    case TitleEncoding::kOther:
      break;
  }
  return {};
}

}  // namespace platform
