/*
 * Holds the language choice in one function-local atomic and the codes and names in constant
 * arrays by column. CurrentLanguageColumn and LanguageDisplayName turn a setting value into a
 * column or a label, and use the system language for 0 or any value outside 1 to 5.
 */
#include "language/language_setting.h"

#include "language/system_language.h"
#include "language/translate.h"

namespace korvelin {

std::atomic<int>& LanguageSetting() {
  static std::atomic<int> setting{kLanguageSystem};
  return setting;
}

const std::array<const char*, kLanguageCount>& LanguageCodes() {
  static constexpr std::array<const char*, kLanguageCount> kCodes = {"en", "de", "es", "fr", "it"};
  return kCodes;
}

const std::array<const char*, kLanguageCount>& LanguageNames() {
  static constexpr std::array<const char*, kLanguageCount> kNames = {"English", "Deutsch", "Español", "Français",
                                                                     "Italiano"};
  return kNames;
}

int CurrentLanguageColumn() {
  const int setting = LanguageSetting().load();
  if (setting >= kLanguageEnglish && setting <= kLanguageItalian) {
    return setting - 1;
  }
  return SystemLanguageIndex();
}

std::string LanguageDisplayName(int value) {
  // A setting of 3 gives index 2, "Español"; a value outside 1 to 5, such as -1 or 9, never
  // indexes the array.
  if (value >= kLanguageEnglish && value <= kLanguageItalian) {
    return LanguageNames()[static_cast<std::size_t>(value - 1)];
  }
  std::string name = Translate("System");
  name += " (";
  name += LanguageNames()[static_cast<std::size_t>(SystemLanguageIndex())];
  name += ")";
  return name;
}

}  // namespace korvelin
