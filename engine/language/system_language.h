#pragma once
// The operating system's user-interface language, as a text-table column.
//
// The system is asked through platform::Services (Linux: the first non-empty of LC_ALL, LC_MESSAGES and LANG;
// Windows: the user's default UI language, its primary language). [thread-safe]: the answer is cached in a process-wide atomic; two threads that
// ask first at the same time compute and store the same value.

#include <atomic>
#include <string_view>

namespace korvelin {

// The column 0 to 4 of the system language: German 1, Spanish 2, French 3, Italian 4, anything else English 0.
// Asked once per process; later calls return the cached value.
int SystemLanguageIndex();

// The cache behind SystemLanguageIndex(): -1 until the system was asked, then the column. Tests store -1 to make
// the next call ask again.
std::atomic<int>& SystemLanguageCache();

// The column of a locale name such as "de_DE.UTF-8" or "de": its language part before "_", "." or "@" decides; "C",
// "POSIX", empty and unknown languages give 0.
int LanguageColumnFromLocale(std::string_view locale);

}  // namespace korvelin
