/*
 * These tests check the byte chunk, number text and parameter parts of the framework. The byte
 * chunk stores items little-endian and bounds-checks the string counts it reads back. The
 * locale-independent number text functions are compared with std::to_chars and strtod on fixed and
 * pseudo-random inputs. Param is checked for clamping, normalizing and text conversion in its
 * double, enum, int and bool kinds. The random inputs come from a 64-bit linear congruential step
 * with fixed seeds, so every run tests the same values.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "decimal_comma_locale.h"
#include "fw/byte_chunk.h"
#include "fw/number_text.h"
#include "fw/param.h"

namespace {

TEST(ByteChunk, ItemsRoundTripLittleEndian) {
  fw::ByteChunk chunk;
  chunk.PutInt32(1);
  chunk.PutFloat64(2.5);
  chunk.PutString(std::string("ab\0cd", 5));  // the writer stops at the NUL
  chunk.PutFloat32(0.75f);
  // The int32 1 stored little-endian is the bytes 01 00 00 00 at the start of the chunk.
  const std::vector<std::uint8_t> head = {1, 0, 0, 0};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), chunk.Bytes().begin()));
  std::int32_t i = 0;
  double d = 0;
  std::string s;
  float f = 0;
  // Each Get returns the position just after the item it read, and that position feeds the next
  // Get; -1 marks a failed read.
  int pos = chunk.GetInt32(i, 0);
  pos = chunk.GetFloat64(d, pos);
  std::string_view view;
  // Both calls read the same string item at the same pos and must give the same next position; pos
  // itself is only advanced below.
  EXPECT_EQ(chunk.GetStringView(view, pos), chunk.GetString(s, pos));
  EXPECT_EQ(view, "ab");
  pos = chunk.GetString(s, pos);
  pos = chunk.GetFloat32(f, pos);
  // The chunk holds 4 + 8 + (4-byte count + 2) + 4 = 22 bytes, all of them consumed.
  EXPECT_EQ(pos, chunk.Size());
  EXPECT_EQ(i, 1);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(s, "ab");
  EXPECT_EQ(f, 0.75f);
  // Reading at the end, or at a negative position, has nothing to read and gives -1.
  EXPECT_EQ(chunk.GetInt32(i, pos), -1);
  EXPECT_EQ(chunk.GetInt32(i, -4), -1);
}

TEST(ByteChunk, HostileStringCountsNeverReadOutside) {
  struct Case {
    std::int32_t count;
    int expectedPos;  // 0 stands for "past the end"
  };
  for (std::int32_t count : {-1, std::numeric_limits<std::int32_t>::min(), 100, std::numeric_limits<std::int32_t>::max()}) {
    fw::ByteChunk chunk;
    chunk.PutInt32(count);
    // This leaves only four bytes after the count, so the counts 100 and INT32_MAX claim far more
    // than the chunk holds.
    chunk.PutInt32(0x41414141);
    std::string s = "keep";
    std::string_view view = "keep";
    int pos = chunk.GetString(s, 0);
    EXPECT_EQ(chunk.GetStringView(view, 0), pos) << count;
    EXPECT_EQ(view, "") << count;
    // A negative count fails with -1 and leaves s as it was, while an oversized count empties s
    // and returns a position beyond Size(), from which any later read fails.
    if (count < 0) {
      EXPECT_EQ(pos, -1) << count;
      EXPECT_EQ(s, "keep") << count;
    } else {
      EXPECT_GT(pos, chunk.Size()) << count;
      EXPECT_EQ(s, "") << count;
      std::int32_t next = 0;
      EXPECT_EQ(chunk.GetInt32(next, pos), -1);
    }
  }
}

TEST(NumberText, IgnoresTheLocaleAndReadsLikeAtof) {
  // setlocale's returned string may be overwritten by the next setlocale call, so it is copied
  // first.
  std::string saved = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, testing_support::kDecimalCommaLocale), nullptr) << "scripts/install-deps.sh makes it";
  std::string fixed = fw::FormatFixed(1234.5678, 3);
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"12.5", 12.5},   {"  -3.25xyz", -3.25}, {"+7", 7},   {"1e3", 1000},  {"abc", 0},
                        {"", 0},          {".5", 0.5},            {"5.", 5},   {"0x10", 16},   {"1,5", 1},
                        {"\t\n 2", 2},    {"1e999", HUGE_VAL},    {"-1e999", -HUGE_VAL}, {"1e-999", 0}};
  std::vector<double> got;
  for (const Case& c : cases) got.push_back(fw::ParseLeadingDouble(c.text));
  bool inf = std::isinf(fw::ParseLeadingDouble("INFINITY"));
  bool nan = std::isnan(fw::ParseLeadingDouble(" nan(123)"));
  // Every call under test runs while the comma locale is active, and the checks run only after the
  // saved locale is restored.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(fixed, "1234.568");
  // The double nearest -0.0005 lies just beyond the halfway point, so it rounds to -0.001 and
  // keeps its sign.
  EXPECT_EQ(fw::FormatFixed(-0.0005, 3), "-0.001");
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], cases[i].value) << cases[i].text;
  EXPECT_TRUE(inf);
  EXPECT_TRUE(nan);
}

TEST(NumberText, FixedTextIsWhatToCharsWritesAndItsLengthIsKnownBeforehand) {
  // Times of a long log take a shorter road than to_chars; ties of the binary value round to even as it does.
  std::vector<double> values = {0.0,    -0.0,    0.0005,  0.0015, 0.0625,  -0.0625, 2.5,     3.5,  0.125,
                                1e-320, -1e-320, 1e15,    1e17,   1e300,   -1e300,  5e-324,  1750000000.1235,
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  std::uint64_t seed = 7;
  for (int i = 0; i < 50000; ++i) {
    // This is a 64-bit linear congruential step that wraps modulo 2^64, as unsigned arithmetic
    // does.
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    // The top 53 bits divided by 2^53 give a uniform double in [0, 1).
    const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;
    // Signs alternate, and the scale runs through 10^-4 to 10^17 as i % 22 - 4 goes from -4 to 17.
    values.push_back((i % 2 == 0 ? 1.0 : -1.0) * unit * std::pow(10.0, static_cast<double>(i % 22) - 4.0));
    // seed >> 40 is a 24-bit integer, and scaling it by 2^0 through 2^-11 gives exact binary
    // fractions, so many of them are exact ties at 0 to 4 decimals.
    values.push_back(std::ldexp(static_cast<double>(seed >> 40), -(i % 12)));  // exact halves, quarters, ...
  }
  for (double value : values) {
    for (int decimals = 0; decimals <= 4; ++decimals) {
      // 400 bytes hold the 309 integer digits of the largest double plus a point and 4 decimals.
      char buffer[400];
      auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
      ASSERT_EQ(error, std::errc());
      const std::string expected(buffer, end);
      // got starts as "x" to show that AppendFixed appends rather than overwrites.
      std::string got = "x";
      fw::AppendFixed(got, value, decimals);
      ASSERT_EQ(got, "x" + expected) << value << " " << decimals;
      ASSERT_EQ(fw::FixedLength(value, decimals), expected.size()) << value << " " << decimals;
    }
  }
}

// The C library's strtod, with the standard's zero when it reads no number at all (the Windows C runtime gives -0
// there after a lone '-', glibc +0).
double StrtodOrZero(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // When end has not moved, strtod read no number, and the result is taken as +0.
  return end == text.c_str() ? 0.0 : value;
}

TEST(NumberText, PlainDecimalsReadLikeStrtod) {
  // Plain decimals take a shorter road than other forms; both must give the correctly rounded double.
  std::vector<std::string> texts = {"0", "-0", "0.000", "5.", ".5", "1.2.3", "1e5", "12.5e-1", "3.14abc", "+-3", "--5",
                                    "-+1.5", "12345678", "1234567/", "1234567:", "1234567890.123", "999999999999999",
                                    "99999999999999.9", "0.000000000000001", "1750003600.000", "123456789012.345",
                                    "99999999.99999999", "00000000000000012.5", "1000000000000000.5"};
  std::uint64_t seed = 42;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    double value = static_cast<double>(seed >> 11) / 9007199254740992.0 * std::pow(10.0, static_cast<double>(i % 16));
    // FormatFixed's own output, with 0 to 6 decimals and values below 10^16, feeds the
    // plain-decimal road.
    texts.push_back(fw::FormatFixed(value, i % 7));
  }
  // Runs of digits with a point and other bytes anywhere, next to the digits' neighbours in the byte table.
  const std::string alphabet = "0123456789012345678901234567890123456789./:e-+ \xFA\xFF";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    // Each text is 1 to 16 characters long, its length taken from the top four bits of seed.
    for (std::uint64_t n = 1 + (seed >> 60); n > 0; --n) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      text += alphabet[(seed >> 33) % alphabet.size()];
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double expected = StrtodOrZero(text);
    double got = fw::ParseLeadingDouble(text);
    // memcmp compares bit patterns, so a -0 where strtod gives +0 fails.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
  }
}

TEST(NumberText, HexadecimalAndOutOfRangeFormsReadLikeStrtod) {
  // After "0x" a sign, "inf" or "nan" is no hexadecimal number: the "0" in front is. Too small a number reads as 0,
  // too large a one as infinity, in both bases; a denormal stays a denormal.
  std::vector<std::string> texts = {"0x-9", "-0x-9", "0x+9", "0xinf", "0xnan", "0x", "0x.", "0x.p1", "0xg", "0x1p",
                                    "0x1p-", "0x1p+-9", "0x1p-1080", "0x1.8p-1075", "0x1p-1074", "0x1p2000",
                                    "0x.8p1", "0XAP3", "0x1.fffffffffffff8p1023", "4e-320", "1e-400", "1e+-9",
                                    "1e999", "-1e-999", ".e1", "1e"};
  // Random runs of what these forms are made of.
  const std::string alphabet = "0x0X1f9.pP-+eE aAinfINFnt0009";
  std::uint64_t seed = 7;
  for (int i = 0; i < 20000; ++i) {
    // The lowest seed bit decides whether a text starts with "0x", and the top five bits set a
    // length of 1 to 32 characters.
    std::string text = (seed & 1) != 0 ? "0x" : "";
    for (std::uint64_t n = 1 + (seed >> 59); n > 0; --n) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      text += alphabet[(seed >> 33) % alphabet.size()];
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const double expected = StrtodOrZero(text);
    const double got = fw::ParseLeadingDouble(text);
    // A NaN never compares equal and its payload bits may differ, so only its being a NaN is
    // checked.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got)) << text;
    } else {
      EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text << ": " << got << " for " << expected;
    }
  }
}

TEST(Param, KindsRangesAndTexts) {
  fw::Param rate, currency, pause, timer, budget;
  rate.InitDouble("Hourly rate", 50, 0, 1000, 1, "", fw::kParamFlagCannotAutomate, "");
  currency.InitEnum("Currency", 0, {"EUR", "USD", "GBP", "CHF"}, 0, "");
  pause.InitInt("Idle pause", 5, 1, 60, "min", 0, "");
  timer.InitBool("Timer running", false, "", 0, "", "Paused", "Running");
  budget.InitDouble("Time budget", 0, 0, 1000, 1.0 / 60.0, "h", 0, "");

  // Set clamps into 0 to 1000, a NaN leaves the value unchanged at 1000, and minus infinity clamps
  // to 0.
  rate.Set(2000);
  EXPECT_EQ(rate.Value(), 1000);
  rate.Set(std::nan(""));
  EXPECT_EQ(rate.Value(), 1000);
  rate.Set(-std::numeric_limits<double>::infinity());
  EXPECT_EQ(rate.Value(), 0);
  // The normalized 0.25 of the range 0 to 1000 is 250.
  rate.SetNormalized(0.25);
  EXPECT_EQ(rate.Value(), 250);
  EXPECT_EQ(rate.DisplayText(49.6), "50");
  EXPECT_EQ(rate.ValueOfText("75.5"), 75.5);
  EXPECT_EQ(rate.ValueOfText("lots"), std::nullopt);

  // Four entries make three steps. Set(2.6) rounds to index 3, and index 1 normalizes to 1/3.
  EXPECT_EQ(currency.StepCount(), 3);
  EXPECT_EQ(currency.DisplayText(2), "GBP");
  EXPECT_EQ(currency.ValueOfText("CHF"), 3);
  currency.Set(2.6);
  EXPECT_EQ(currency.Value(), 3);
  EXPECT_DOUBLE_EQ(currency.ToNormalized(1), 1.0 / 3.0);

  EXPECT_EQ(pause.DisplayText(12.4), "12");
  // The normalized 1.0 maps to the top of the range, 60.
  EXPECT_EQ(pause.FromNormalized(1.0), 60);
  EXPECT_EQ(pause.Label(), "min");

  // Value 1 shows the second bool text and "Paused" reads back as 0, with a single step between
  // the two.
  EXPECT_EQ(timer.DisplayText(1), "Running");
  EXPECT_EQ(timer.ValueOfText("Paused"), 0);
  EXPECT_EQ(timer.StepCount(), 1);

  // With a step of 1/60, the value shows with two decimals and StepCount is 0.
  EXPECT_EQ(budget.DisplayText(1.5), "1.50");
  EXPECT_EQ(budget.StepCount(), 0);
}

}  // namespace
