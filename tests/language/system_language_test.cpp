/*
 * Checks how a locale string maps to a language column, and how the system language is picked from
 * the environment and then cached. The LanguageTest fixture supplies a fake environment in
 * `services.env`. Writing -1 into SystemLanguageCache makes the next SystemLanguageIndex call read
 * the environment again, so every case that changes variables resets it first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "language/system_language.h"
#include "language_test_support.h"

namespace korvelin {
namespace {

using language_test::LanguageTest;

TEST(LanguageColumnFromLocaleTest, ReadsTheLanguagePart) {
  struct Case {
    const char* locale;
    int expected;
  };
  // Only a two-letter language part counts, ended by '_', '.' or the string's end: "deu", "d" and
  // "_de" give 0, as do English, unlisted languages and C or POSIX.
  const Case cases[] = {
      {"de_DE.UTF-8", 1}, {"de_AT", 1},      {"de", 1},     {"de.UTF-8", 1}, {"es_ES.UTF-8", 2},
      {"es_MX", 2},       {"fr_FR.UTF-8", 3}, {"fr_CA", 3},  {"it_IT@euro", 4}, {"it", 4},
      {"en_US.UTF-8", 0}, {"en_GB", 0},       {"ja_JP.UTF-8", 0}, {"C", 0},    {"C.UTF-8", 0},
      {"POSIX", 0},       {"", 0},            {"deu", 0},    {"d", 0},        {"_de", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageColumnFromLocale(c.locale), c.expected) << "'" << c.locale << "'";
  }
}

TEST_F(LanguageTest, SystemLanguageComesFromTheFirstNonEmptyLocaleVariable) {
  struct Case {
    std::optional<std::string> lcAll;
    std::optional<std::string> lcMessages;
    std::optional<std::string> lang;
    int expected;
  };
  // LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty value is passed over like an
  // unset one, and nothing usable gives 0.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, 0},
      {std::nullopt, std::nullopt, "es_ES.UTF-8", 2},
      {"fr_FR.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8", 3},
      {"", "it_IT.UTF-8", "de_DE.UTF-8", 4},
      {"", "", "de_DE.UTF-8", 1},
      {std::nullopt, "", "", 0},
      // A set "C" locale decides, even when LANG names a translated language.
      {"C", std::nullopt, "de_DE.UTF-8", 0},
  };
  for (const Case& c : cases) {
    services.env.clear();
    if (c.lcAll) services.env["LC_ALL"] = *c.lcAll;
    if (c.lcMessages) services.env["LC_MESSAGES"] = *c.lcMessages;
    if (c.lang) services.env["LANG"] = *c.lang;
    SystemLanguageCache().exchange(-1);
    EXPECT_EQ(SystemLanguageIndex(), c.expected)
        << c.lcAll.value_or("(unset)") << " / " << c.lcMessages.value_or("(unset)") << " / "
        << c.lang.value_or("(unset)");
  }
}

TEST_F(LanguageTest, SystemLanguageIsAskedOncePerProcess) {
  SetSystemLocale("it_IT.UTF-8");
  EXPECT_EQ(SystemLanguageIndex(), 4);
  EXPECT_EQ(SystemLanguageCache().load(), 4);

  // With the cache filled, a changed LANG is not read again until the cache is reset.
  services.env["LANG"] = "de_DE.UTF-8";
  EXPECT_EQ(SystemLanguageIndex(), 4);

  SystemLanguageCache().exchange(-1);
  EXPECT_EQ(SystemLanguageIndex(), 1);
}

}  // namespace
}  // namespace korvelin
