#pragma once
// The process-wide language choice and the languages' codes and names.
//
// [thread-safe]: the setting is an atomic shared by every instance of the process (stores are exchanges, reads
// plain loads), so a choice made in one editor applies to the texts that any instance draws next.
// LanguageDisplayName is called by the editor on the main thread.

#include <array>
#include <atomic>
#include <cstddef>
#include <string>

namespace korvelin {

// The language values of LanguageSetting(): 0 follows the system, 1 to 5 are the table's columns 0 to 4 plus one.
inline constexpr int kLanguageSystem = 0;
inline constexpr int kLanguageEnglish = 1;
inline constexpr int kLanguageGerman = 2;
inline constexpr int kLanguageSpanish = 3;
inline constexpr int kLanguageFrench = 4;
inline constexpr int kLanguageItalian = 5;
inline constexpr std::size_t kLanguageCount = 5;

// The current choice, 0 to 5; 0 at process start.
std::atomic<int>& LanguageSetting();

// The codes of "language.txt" ("en", "de", "es", "fr", "it"), by column 0 to 4, that is value - 1.
const std::array<const char*, kLanguageCount>& LanguageCodes();

// The languages' own names ("English", "Deutsch", "Español", "Français", "Italiano"), by column 0 to 4.
const std::array<const char*, kLanguageCount>& LanguageNames();

// The text-table column that Translate uses now: value - 1 for a setting of 1 to 5, else SystemLanguageIndex().
int CurrentLanguageColumn();

// The name of a setting value for the language list: the language's own name for 1 to 5; for any other value the
// translated "System" followed by the system language's name in brackets, e.g. 'Sistema (Deutsch)' with Spanish
// chosen on a German system.
std::string LanguageDisplayName(int value);

}  // namespace korvelin
