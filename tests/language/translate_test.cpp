/*
 * Checks how a key becomes displayed text. StripTextContext drops a context prefix up to the first
 * "@@". Translate looks the whole key up through the hashed TextTableIndex and returns the column
 * of the current language, or else the stripped key. LanguageDisplayName builds the names shown in
 * the language chooser. The language comes from LanguageSetting, falling back to the cached system
 * language; the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "language/language_setting.h"
#include "language/text_table_index.h"
#include "language/translate.h"
#include "language_test_support.h"
#include "resources/text_table.h"

namespace korvelin {
namespace {

using language_test::LanguageTest;

TEST(StripTextContextTest, SeparatesAtTheFirstDoubleAt) {
  struct Case {
    const char* key;
    const char* expected;
  };
  // The text after the first "@@" comes back as it is, even when it holds another "@@" or is
  // empty. A key without "@@" comes back whole.
  const Case cases[] = {
      {"status@@TRACKING", "TRACKING"},
      {"TRACKING", "TRACKING"},
      {"@@", ""},
      {"a@@b@@c", "b@@c"},
      {"a@b", "a@b"},
      {"a@@@b", "@b"},
      {"trailing@@", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(StripTextContext(c.key), c.expected) << c.key;
  }
  EXPECT_EQ(StripTextContext(nullptr), nullptr);
}

TEST_F(LanguageTest, TranslatesByTheChosenLanguage) {
  struct Case {
    int setting;
    const char* key;
    const char* expected;
  };
  // The context prefix only picks the row: "status@@TRACKING" and "TRACKING" are separate rows,
  // and English shows the key without its prefix.
  const Case cases[] = {
      {kLanguageEnglish, "status@@TRACKING", "TRACKING"},
      {kLanguageEnglish, "TRACKING", "TRACKING"},
      {kLanguageGerman, "status@@TRACKING", "ZÄHLT"},
      {kLanguageGerman, "TRACKING", "ERFASSUNG"},
      {kLanguageSpanish, "CONFIRM?", "¿SEGURO?"},
      {kLanguageFrench, "AUTO-PAUSE AFTER %d MIN", "PAUSE AUTO APRÈS %d MIN"},
      {kLanguageItalian, "UNLINKED - THE LOG STAYS AS IT IS", "SCOLLEGATO - IL REGISTRO RESTA COM'È"},
      // Keys without a row come back as their English part in every language.
      {kLanguageGerman, "D.M.Y", "D.M.Y"},
      {kLanguageSpanish, "Y-M-D", "Y-M-D"},
      {kLanguageItalian, "M/D/Y", "M/D/Y"},
      {kLanguageFrench, "@@", ""},
      {kLanguageGerman, "a@@b@@c", "b@@c"},
      {kLanguageItalian, "unknown@@PAUSED", "PAUSED"},
  };
  for (const Case& c : cases) {
    LanguageSetting().exchange(c.setting);
    EXPECT_STREQ(Translate(c.key), c.expected) << "language " << c.setting << ", key " << c.key;
  }
}

TEST_F(LanguageTest, ResultPointsIntoTheKeyOrTheTable) {
  static const char kContextKey[] = "status@@TRACKING";
  LanguageSetting().exchange(kLanguageEnglish);
  // "status@@" is 8 bytes, so English returns a pointer into the key itself, just past the prefix.
  EXPECT_EQ(Translate(kContextKey), kContextKey + 8);

  LanguageSetting().exchange(kLanguageGerman);
  static const char kUnknown[] = "D.M.Y";
  EXPECT_EQ(Translate(kUnknown), kUnknown);
  // A key built at run time finds the same table entry as the constant.
  const std::string copy = "PAUSED";
  // Lookup goes by content, and a found key returns the table's own string, so both calls give the
  // same address.
  EXPECT_EQ(Translate(copy.c_str()), Translate("PAUSED"));

  EXPECT_EQ(Translate(nullptr), nullptr);
  static const char kEmpty[] = "";
  EXPECT_EQ(Translate(kEmpty), kEmpty);
}

TEST_F(LanguageTest, SettingZeroOrOutOfRangeFollowsTheSystem) {
  struct Case {
    int setting;
    const char* locale;
    const char* expected;
  };
  // A setting of 0 or outside the known languages (9, -3) follows the system locale, and a locale
  // without a translation gives English.
  const Case cases[] = {
      {kLanguageSystem, "fr_FR.UTF-8", "EN PAUSE"},
      {kLanguageSystem, "ja_JP.UTF-8", "PAUSED"},
      {kLanguageSystem, "C", "PAUSED"},
      {9, "it_IT.UTF-8", "IN PAUSA"},
      {-3, "de_DE.UTF-8", "PAUSIERT"},
  };
  for (const Case& c : cases) {
    SetSystemLocale(c.locale);
    LanguageSetting().exchange(c.setting);
    EXPECT_STREQ(Translate("PAUSED"), c.expected) << c.locale;
  }
}

TEST_F(LanguageTest, TheIndexIsSafeAgainstConcurrentFirstUse) {
  LanguageSetting().exchange(kLanguageGerman);
  // Eight threads call Translate together, and each must get the German row whether or not the
  // index was built before.
  std::vector<const char*> results(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&results, i] { results[i] = Translate("SESSION"); });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (const char* result : results) {
    EXPECT_STREQ(result, "SITZUNG");
  }
}

TEST_F(LanguageTest, DisplayNamesFollowTheChoiceAndTheSystem) {
  struct Case {
    int value;
    int setting;
    const char* locale;
    const char* expected;
  };
  // A real language's name is its own name, whatever the setting or locale.
  const Case cases[] = {
      {kLanguageEnglish, kLanguageGerman, "fr_FR", "English"},
      {kLanguageGerman, kLanguageEnglish, "fr_FR", "Deutsch"},
      {kLanguageSpanish, kLanguageSystem, "C", "Español"},
      {kLanguageFrench, kLanguageSystem, "C", "Français"},
      {kLanguageItalian, kLanguageSystem, "C", "Italiano"},
      // The word follows the current language, the name in brackets the system.
      {kLanguageSystem, kLanguageSpanish, "de_DE.UTF-8", "Sistema (Deutsch)"},
      {kLanguageSystem, kLanguageSystem, "fr_FR.UTF-8", "Système (Français)"},
      {kLanguageSystem, kLanguageEnglish, "", "System (English)"},
      {7, kLanguageItalian, "es_ES", "Sistema (Español)"},
      {-1, kLanguageGerman, "it_IT", "System (Italiano)"},
  };
  for (const Case& c : cases) {
    SetSystemLocale(c.locale);
    LanguageSetting().exchange(c.setting);
    EXPECT_EQ(LanguageDisplayName(c.value), c.expected) << "value " << c.value << ", locale " << c.locale;
  }
}

TEST(TextTableIndexTest, HashesWithSixtyFourBitFnv1a) {
  // An empty key leaves the hash at its starting value, since FNV-1a changes it only once per
  // byte.
  EXPECT_EQ(Fnv1a64(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(Fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(Fnv1a64("foobar"), 0x85944171f73967e8ULL);
  // Every byte counts, including those of multi-byte characters.
  EXPECT_NE(Fnv1a64("ZÄHLT"), Fnv1a64("ZAHLT"));
}

TEST(TextTableIndexTest, FindsCompleteKeysAndKeepsTheFirstOfARepeatedKey) {
  const TextRow rows[] = {
      {{"status@@TRACKING", "ZÄHLT", "", "", ""}},
      {{"TRACKING", "ERFASSUNG", "", "", ""}},
      {{"TRACKING", "SPÄTER", "", "", ""}},
  };
  // Find returns pointers into `rows`, so the array must outlive the index; only whole keys match.
  const TextTableIndex index(rows);
  // Two distinct keys: the repeated "TRACKING" row is not added again, and Find gives the first
  // one.
  EXPECT_EQ(index.Size(), 2U);
  EXPECT_EQ(index.Find("status@@TRACKING"), &rows[0]);
  EXPECT_EQ(index.Find("TRACKING"), &rows[1]);
  EXPECT_EQ(index.Find("status"), nullptr);
  EXPECT_EQ(index.Find(""), nullptr);
}

}  // namespace
}  // namespace korvelin
