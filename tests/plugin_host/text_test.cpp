/*
 * Tests UTF-8 to UTF-16 conversion and back, including surrogate pairs, cutting at capacity and
 * bad input, along with number formatting and parsing that use '.' whatever the C locale says.
 */
#include "text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace kvhost {
namespace {

TEST(Text, Utf16RoundTripKeepsAstralCharactersAndCutsAtCapacity) {
  char16_t buffer[8];
  Utf8ToUtf16("a\xC3\xA9\xF0\x9F\x8E\xB5z", buffer, 8);  // a, e-acute, a musical note (surrogate pair), z
  EXPECT_EQ(Utf16ToUtf8(buffer, 8), "a\xC3\xA9\xF0\x9F\x8E\xB5z");
  // Four char16_t hold three characters and the terminating NUL.
  char16_t small[4];
  Utf8ToUtf16("abcdef", small, 4);
  EXPECT_EQ(Utf16ToUtf8(small, 4), "abc") << "NUL-terminated inside the capacity";
  // A lone high surrogate comes out as U+FFFD, whose UTF-8 form is EF BF BD, while its neighbours
  // are kept.
  const char16_t lone[] = {u'x', char16_t{0xD800}, u'y', 0};
  EXPECT_EQ(Utf16ToUtf8(lone, 4), "x\xEF\xBF\xBDy");
}

TEST(Text, NumbersIgnoreTheLocale) {
  // A German numeric locale would write a decimal comma. If that locale is not installed,
  // setlocale returns nullptr and the checks run under the current locale.
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(FormatNumber(0.5), "0.5");
  EXPECT_EQ(FormatFixed(-12.345, 1), "-12.3");
  EXPECT_EQ(ParseNumber("0.25"), 0.25);
  // The locale is set back to "C" only when the switch took place.
  if (previous != nullptr) std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(ParseNumber("+3"), 3.0);
  // A comma decimal separator, an empty string and trailing characters are each refused, not
  // parsed partly.
  EXPECT_FALSE(ParseNumber("1,5").has_value());
  EXPECT_FALSE(ParseNumber("").has_value());
  EXPECT_FALSE(ParseNumber("2x").has_value());
}

}  // namespace
}  // namespace kvhost
