// Texts at the format boundary: UTF-16 from VST3 hosts, fixed arrays in both formats.
#include <gtest/gtest.h>

#include <string>

#include "fw/formats/utf_text.h"

namespace {

TEST(UtfText, Utf16ToUtf8KeepsEveryPlaneAndReplacesBrokenSurrogates) {
  const char16_t text[] = u"Bitwig \u00e9\u20ac \U0001F3B5";
  EXPECT_EQ(fw::Utf16ToUtf8(text, 128), "Bitwig \xC3\xA9\xE2\x82\xAC \xF0\x9F\x8E\xB5");
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
  EXPECT_EQ(fw::Utf16ToUtf8(lone, 128),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  // A host that fills all 128 units without a terminator is read up to the limit only.
  std::u16string full(128, u'x');
  EXPECT_EQ(fw::Utf16ToUtf8(full.data(), 128).size(), 128u);
  EXPECT_EQ(fw::Utf16ToUtf8(nullptr, 128), "");
}

TEST(UtfText, Utf8ToUtf16TruncatesWithoutSplittingAPair) {
  char16_t out[4];
  fw::Utf8ToUtf16("ab\xF0\x9F\x8E\xB5", out, 4);  // 'a', 'b' and a pair need five units with the NUL
  EXPECT_EQ(std::u16string(out), u"ab");
  fw::Utf8ToUtf16("\xC3\xA9\xFF", out, 4);
  EXPECT_EQ(std::u16string(out), u"\u00e9\uFFFD");
}

TEST(UtfText, CopyUtf8CutsBeforeACharacterThatDoesNotFit) {
  char out[5];
  fw::CopyUtf8("abc\xE2\x82\xAC", out, sizeof out);
  EXPECT_STREQ(out, "abc");
  fw::CopyUtf8("a\xC3", out, sizeof out);  // a lead byte without its continuation
  EXPECT_STREQ(out, "a\xEF\xBF\xBD");
  char one[1];
  fw::CopyUtf8("abc", one, 1);
  EXPECT_STREQ(one, "");
}

}  // namespace
