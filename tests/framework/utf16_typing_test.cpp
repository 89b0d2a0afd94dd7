// Typed characters arriving one UTF-16 unit at a time, as Windows' WM_CHAR delivers them.
#include "fw/utf16_typing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One Utf16Typing lives across the whole sequence, so a high surrogate fed in one call can pair
// with the low surrogate of a later call; the Feed results are appended in order, so a unit that
// yields no text adds nothing to the expected string.
std::string TypeUnits(const std::vector<char16_t>& units) {
  fw::Utf16Typing typing;
  std::string out;
  for (const char16_t unit : units) out += typing.Feed(unit);
  return out;
}

TEST(Utf16Typing, JoinsSurrogatePairsAndDropsWhatIsNoCharacter) {
  const struct {
    const char* name;
    std::vector<char16_t> units;
    std::string utf8;
  } kCases[] = {
      {"ascii", {u'N', u'i'}, "Ni"},
      {"two-byte and three-byte", {0x00E9, 0x20AC}, "\xC3\xA9\xE2\x82\xAC"},
      {"a pair: U+1F3B5 musical note", {0xD83C, 0xDFB5}, "\xF0\x9F\x8E\xB5"},
      {"the last pair: U+10FFFF", {0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},
      {"Enter, Escape, Backspace and DEL are keys, not text", {0x0D, 0x1B, 0x08, 0x7F, u'a'}, "a"},
      {"a lone low surrogate", {0xDFB5, u'b'}, "b"},
      {"a high surrogate followed by a plain character", {0xD83C, u'c'}, "c"},
      {"a high surrogate replaced by another", {0xD83C, 0xD83C, 0xDFB5}, "\xF0\x9F\x8E\xB5"},
  };
  // The case name goes into the failure message, since the loop alone would not tell which row of
  // kCases failed.
  for (const auto& c : kCases) EXPECT_EQ(TypeUnits(c.units), c.utf8) << c.name;
}

}  // namespace
