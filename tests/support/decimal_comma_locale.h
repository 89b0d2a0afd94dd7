#pragma once
// A C library locale whose decimal point is a comma, for tests that numbers in texts ignore the locale.

namespace testing_support {

#ifdef _WIN32
inline constexpr const char* kDecimalCommaLocale = "German_Germany.1252";  // the C runtime's name for it
#else
inline constexpr const char* kDecimalCommaLocale = "de_DE.UTF-8";  // scripts/install-deps.sh makes it
#endif

}  // namespace testing_support
