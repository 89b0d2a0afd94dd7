/*
 * Maps the system's user-interface locale to a text-table column and caches it:
 * SystemLanguageIndex reads the atomic, and only while it holds -1 does it ask platform::Services
 * through LanguageColumnFromLocale and store the column.
 */
#include "language/system_language.h"

#include <array>

#include "platform/services.h"

namespace korvelin {

std::atomic<int>& SystemLanguageCache() {
  static std::atomic<int> cache{-1};
  return cache;
}

int LanguageColumnFromLocale(std::string_view locale) {
  // With no separator, find_first_of gives npos and the whole locale is the language part;
  // "fr_CA.UTF-8" gives "fr", column 3.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  // Columns 1 to 4 of the text table; English and every other language read the English column.
  static constexpr std::array<std::string_view, 4> kTranslated = {"de", "es", "fr", "it"};
  for (std::size_t i = 0; i < kTranslated.size(); ++i) {
    if (language == kTranslated[i]) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

namespace {

int AskSystemLanguage() {
  return LanguageColumnFromLocale(platform::Services::Current().UserInterfaceLanguage());
}

}  // namespace

int SystemLanguageIndex() {
  const int cached = SystemLanguageCache().load();
  if (cached >= 0) {
    return cached;
  }
  const int column = AskSystemLanguage();
  SystemLanguageCache().exchange(column);
  return column;
}

}  // namespace korvelin
