#pragma once
// Numbers in texts, always with "." as the decimal point whatever locale the host has set. [thread-safe]

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

// Appends the value in fixed-point notation with the given decimals, like "%.3f" in the C locale ("inf", "nan",
// "-inf" for the non-finite values).
void AppendFixed(std::string& out, double value, int decimals);
// The length of what AppendFixed appends, without writing it.
std::size_t FixedLength(double value, int decimals);
std::string FormatFixed(double value, int decimals);
// How many decimal digits the value has (1 for 0).
std::size_t DecimalDigits(std::uint64_t value);

// x rounded to the nearest whole number, halves away from zero, exactly; NaN and infinities stay as they are.
// (MinGW-w64's round() adds 0.5 first, which turns 0.49999999999999994 into 1.) [thread-safe], real-time safe.
double RoundHalfAway(double x) noexcept;

// Reads the longest leading decimal number like the C library's atof in the C locale: leading white space skipped,
// an optional sign, digits with an optional ".", an optional exponent, "inf"/"infinity"/"nan" in any case, or a
// hexadecimal float. The rest is ignored; no number gives 0.
double ParseLeadingDouble(std::string_view text);

}  // namespace fw
