#include "platform/window_title_text.h"

#include <cstdint>

namespace platform {
namespace {

// The bytes a sequence with this lead byte takes; 0 for a byte that leads none.
std::size_t SequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    const std::size_t length = SequenceLength(lead);
    if (length == 0 || i + length > text.size()) return false;
    // The second byte's range is what rules out the overlong forms, the surrogates and what lies above U+10FFFF.
    const std::uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const std::uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

// The text without a last character that runs past its end: the start of a character is among the last three bytes.
std::string_view WithoutCutCharacter(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<std::uint8_t>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: its lead lies further back
    return SequenceLength(byte) > back ? text.substr(0, text.size() - back) : text;
  }
  return text;
}

}  // namespace

std::string TitleToUtf8(std::string_view bytes, TitleEncoding encoding, bool cutShort) {
  const std::size_t nul = bytes.find('\0');
  bytes = bytes.substr(0, nul);
  switch (encoding) {
    case TitleEncoding::kUtf8:
      // A NUL before the cut ends the title itself, so only a title that runs to the cut can end inside a character.
      if (cutShort && nul == std::string_view::npos) bytes = WithoutCutCharacter(bytes);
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
