#include "fw/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace fw {

namespace {

// A value in fixed-point notation with up to three decimals, worked out exactly in integers: the value's binary
// mantissa times 10^decimals is below 2^63, and shifting it by the exponent with the remainder rounded half to even
// gives what to_chars gives (it rounds the exact binary value). The long logs of a project hold millions of these.
struct FixedDigits {
  bool negative = false;
  std::uint64_t scaled = 0;  // the value times 10^decimals, rounded
};
constexpr std::uint64_t kTenTo[] = {1, 10, 100, 1000};

bool ExactFixed(double value, int decimals, FixedDigits& digits) {
  if (decimals < 0 || decimals > 3 || !std::isfinite(value)) return false;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  digits.negative = (bits >> 63) != 0;
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int exponent = biased == 0 ? -1074 : biased - 1075;
  const std::uint64_t scaled = mantissa * kTenTo[decimals];  // below 2^63
  if (exponent >= 0) {
    if (exponent > 9 || (scaled >> (62 - exponent)) != 0) return false;  // leave large values to to_chars
    digits.scaled = scaled << exponent;
    return true;
  }
  const int shift = -exponent;
  if (shift >= 64) {
    digits.scaled = 0;  // below a half of the last decimal
    return true;
  }
  std::uint64_t q = scaled >> shift;
  const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  digits.scaled = q;
  return true;
}

std::size_t ToCharsFixed(double value, int decimals, char* buffer, std::size_t size) {
  auto [end, error] = std::to_chars(buffer, buffer + size, value, std::chars_format::fixed, decimals);
  return error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0;
}

}  // namespace

std::size_t DecimalDigits(std::uint64_t value) {
  std::size_t n = 1;
  while (value >= 10) {
    value /= 10;
    ++n;
  }
  return n;
}

void AppendFixed(std::string& out, double value, int decimals) {
  char buffer[400];  // the largest double in fixed notation has 309 digits before the point
  FixedDigits digits;
  if (!ExactFixed(value, decimals, digits)) {
    out.append(buffer, ToCharsFixed(value, decimals, buffer, sizeof buffer));
    return;
  }
  char* p = buffer;
  if (digits.negative) *p++ = '-';
  p = std::to_chars(p, buffer + sizeof buffer, digits.scaled / kTenTo[decimals]).ptr;
  if (decimals > 0) {
    *p++ = '.';
    std::uint64_t part = digits.scaled % kTenTo[decimals];
    for (int d = decimals - 1; d >= 0; --d) {
      p[d] = static_cast<char>('0' + part % 10);
      part /= 10;
    }
    p += decimals;
  }
  out.append(buffer, p);
}

std::size_t FixedLength(double value, int decimals) {
  FixedDigits digits;
  if (!ExactFixed(value, decimals, digits)) {
    char buffer[400];
    return ToCharsFixed(value, decimals, buffer, sizeof buffer);
  }
  return (digits.negative ? 1 : 0) + DecimalDigits(digits.scaled / kTenTo[decimals]) +
         (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
}

double RoundHalfAway(double x) noexcept {
  const double magnitude = std::fabs(x);
  // From 2^52 on every double is whole; NaN fails the comparison and stays.
  if (!(magnitude < 4503599627370496.0)) return x;
  double whole = std::floor(magnitude);
  if (magnitude - whole >= 0.5) whole += 1.0;  // the difference is exact
  return std::copysign(whole, x);
}

std::string FormatFixed(double value, int decimals) {
  std::string out;
  AppendFixed(out, value, decimals);
  return out;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (Lower(c) >= 'a' && Lower(c) <= 'f'); }

// Whether an exponent follows the digits of a number that is out of range with a minus: then it is too small for a
// double, not too large.
bool HasNegativeExponent(std::string_view number, std::string_view marks) {
  const std::size_t e = number.find_first_of(marks);
  return e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
}

// The length of the hexadecimal float at the start of text (after "0x") as strtod takes it: digits with an optional
// point, then a binary exponent only when digits follow its "p" and sign.
std::size_t HexFloatLength(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsHexDigit(text[i])) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsHexDigit(text[i])) ++i;
  }
  if (i < text.size() && (text[i] == 'p' || text[i] == 'P')) {
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && text[e] >= '0' && text[e] <= '9') {
      while (e < text.size() && text[e] >= '0' && text[e] <= '9') ++e;
      i = e;
    }
  }
  return i;
}

bool StartsWithNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Lower(text[i]) != word[i]) return false;
  }
  return true;
}

// The plug-in writes its numbers as plain decimals ("%.3f"), and long work logs hold hundreds of thousands of them.
// Up to 15 digits without an exponent, m / 10^k gives the same correctly rounded double as from_chars, because m
// and 10^k are exact doubles and one IEEE division rounds correctly. False leaves other forms to from_chars.
bool ReadShortDecimal(std::string_view text, double& value) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* p = text.data();
  const char* const end = p + text.size();
  std::uint64_t mantissa = 0;  // wraps past 19 digits, which are refused below anyway
  auto readDigits = [&] {
    const char* first = p;
    // Eight digits at once where the text has them (the times of a log hold ten before the point): a byte is a digit
    // when its high nibble is 3 and stays 3 after adding 6; then pairs, quads and the eight fold by multiplication.
    static_assert(std::endian::native == std::endian::little, "the first digit is the lowest byte");
    while (end - p >= 8) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, p, 8);
      constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u;
      if (((eight & kHigh) | (((eight + 0x0606060606060606u) & kHigh) >> 4)) != 0x3333333333333333u) break;
      eight -= 0x3030303030303030u;
      eight = (eight * 10 + (eight >> 8)) & 0x00FF00FF00FF00FFu;
      eight = (eight * 100 + (eight >> 16)) & 0x0000FFFF0000FFFFu;
      eight = (eight * 10000 + (eight >> 32)) & 0xFFFFFFFFu;
      mantissa = mantissa * 100000000u + eight;
      p += 8;
    }
    for (unsigned d; p != end && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p) {
      mantissa = mantissa * 10 + d;
    }
    return static_cast<std::size_t>(p - first);
  };
  std::size_t digits = readDigits();
  std::size_t decimals = 0;
  if (p != end && *p == '.') {
    ++p;
    decimals = readDigits();
  }
  digits += decimals;
  if (digits == 0 || digits > 15 || (p != end && (*p == 'e' || *p == 'E'))) return false;
  value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
  return true;
}

}  // namespace

double ParseLeadingDouble(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::string_view rest = text.substr(i);
  // A second sign makes no number, as for atof; from_chars alone would take a minus here.
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) return 0.0;
  double magnitude = 0.0;
  // "0x" counts only before a hexadecimal digit (or a point and one); otherwise, as "0x-9" or "0xinf", the number
  // is the "0" in front of it.
  const bool hex = rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
                   (IsHexDigit(rest[2]) || (rest[2] == '.' && rest.size() > 3 && IsHexDigit(rest[3])));
  if (!hex && ReadShortDecimal(rest, magnitude)) return negative ? -magnitude : magnitude;
  if (StartsWithNoCase(rest, "inf")) {
    magnitude = std::numeric_limits<double>::infinity();
  } else if (StartsWithNoCase(rest, "nan")) {
    magnitude = std::numeric_limits<double>::quiet_NaN();
  } else if (hex) {
    const std::string_view number = rest.substr(2, HexFloatLength(rest.substr(2)));
    auto result = std::from_chars(number.data(), number.data() + number.size(), magnitude, std::chars_format::hex);
    if (result.ec == std::errc::result_out_of_range) {
      std::string_view digits(rest.data(), static_cast<std::size_t>(result.ptr - rest.data()));
      magnitude = HasNegativeExponent(digits, "pP") ? 0.0 : std::numeric_limits<double>::infinity();
    }
  } else {
    auto result = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
      // atof gives HUGE_VAL for overflow and 0 (or a denormal) for underflow; tell them apart by the exponent sign.
      std::string_view digits(rest.data(), static_cast<std::size_t>(result.ptr - rest.data()));
      magnitude = HasNegativeExponent(digits, "eE") ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
      return 0.0;  // no number at all: a plain zero, whatever sign came first
    }
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace fw
