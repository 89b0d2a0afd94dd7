/*
 * Checks the built-in text table against the editor's list of keys, and against rules every
 * translation must keep. Column kTextColumnEnglish holds the key itself, context prefix included,
 * and the other columns hold its translations. The helpers below let the tests compare each
 * translation with its English key: placeholders, edge spaces and UTF-8 structure.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "resources/text_table.h"

namespace korvelin {
namespace {

// Every key the editor draws, grouped by where it is drawn.
const char* const kExpectedKeys[] = {
    // Main display
    "MANUAL MODE", "AUTO TRACKING", "TEAM SYNC ON  |  ", "COUNTING CONTINUOUSLY", "AUTO-PAUSE AFTER %d MIN",
    "EARNINGS", "PROJECT", "Click to name", "FROM DAW", "CUSTOM NAME", "RENAME", "TODAY", "SESSION", "OVER BUDGET",
    "TIME LEFT", "PROJECT TIME", "BUDGET EXCEEDED", "BUDGET LEFT", "OF", "WORKED", "status@@TRACKING", "WAITING",
    "PAUSED", "OTHER INSTANCE",
    // Buttons
    "START TIMER", "STOP TIMER", "SETTINGS", "CLOSE", "CONFIRM?", "RESET",
    // Settings page
    "TRACKING", "BILLING", "Count while transport runs", "Count while audio is present", "Auto-pause after (min)",
    "Project name from DAW", "Date format", "Project time", "Language", "System", "Hourly rate", "Currency",
    "Logo for PDF", "Countdown mode", "Budget", "CHOOSE ...",
    "Transport and audio both off: the timer counts continuously while running.",
    "A money budget needs an hourly rate: set the hourly rate above 0.",
    "Click a value to type it. Countdown on: the big clock runs backwards from the budget.",
    // Work log page and export chooser
    "DATE", "PERSON", "START", "END", "DURATION", "COMMENT", "add comment ...",
    "No entries yet. Work in your DAW or add an entry manually.", "TOTAL", "+ ADD ENTRY", "HIDE DELETED",
    "SHOW DELETED", "EXPORT ...", "PDF report", "for the client", "Excel, Numbers, Sheets", "with formulas",
    "opens in Numbers",
    // Overlay tabs
    "TEAM", "WORK LOG",
    // Team page
    "YOU", "Your name", "click to enter", "TEAM FILE", "Not linked - working alone", "CREATE ...", "JOIN ...",
    "UNLINK", "Save the team file in a shared folder (Dropbox, iCloud Drive,",
    "network drive). Everybody links the same file with JOIN.", "Times are merged automatically every few seconds.",
    "TIME PER PERSON", "No work logged yet.", "(no name)", "UNLINKED - THE LOG STAYS AS IT IS",
    // Album page
    "ALBUM", "ADD TO", "Add the other songs of the album to the same table.", "CSV ...", "NEW ...", "No songs yet.",
    "OPEN", "SONG TITLE IN THE ALBUM", "SONGS IN THE ALBUM", "UNLINKED - THE SONG STAYS IN THE TABLE",
    "The table is written again after every change.", "The working time of all songs goes into one Excel table,",
    "This song is not in an album yet.", "e.g. \"Artist - Album.xlsx\" in iCloud Drive or Dropbox.",
};

// Scans TextTable linearly, comparing the English column, which is the whole key such as
// "status@@TRACKING". Gives the first matching row, or nullptr when none matches.
const TextRow* FindRow(std::string_view key) {
  for (const TextRow& row : TextTable()) {
    if (key == row.columns[kTextColumnEnglish]) {
      return &row;
    }
  }
  return nullptr;
}

// The printf conversions of a text in order ("%d", "%s", "%%"...), which callers rely on when they use a
// translation as a format.
std::vector<std::string> Placeholders(std::string_view text) {
  std::vector<std::string> found;
  // Each pass looks for the next '%' after the previous conversion, so the second '%' of "%%" is
  // taken with the first instead of starting a new entry.
  for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i)) {
    std::size_t end = i + 1;
    // Skips flags, width, precision and length letters; the character after them is the
    // conversion. For "%02d" this skips "02" and stops on 'd'.
    while (end < text.size() && std::string_view("-+ #0123456789.lhjzt").find(text[end]) != std::string_view::npos) {
      ++end;
    }
    // A '%' as the last character has no conversion letter, so its entry is just "%".
    end = end < text.size() ? end + 1 : end;
    found.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return found;
}

// An empty or all-blank text counts as wholly blank and returns its size.
std::size_t LeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? text.size() : first;
}

// For "TEAM SYNC ON  |  " (17 bytes, last '|' at 14) this gives 17 - 1 - 14 = 2.
std::size_t TrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? text.size() : text.size() - 1 - last;
}

// Checks UTF-8 byte structure: the lead byte gives the sequence length, and every following byte
// must be a continuation byte (10xxxxxx).
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
    } else {
      // Continuation bytes 0x80-0xBF, the leads 0xC0 and 0xC1, and bytes 0xF5 and above cannot
      // start a character.
      return false;
    }
    // A sequence cut off by the end of the text, such as 0xC3 as the last byte, fails here before
    // its missing bytes are read.
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      // "Ä" is C3 84: lead C3 gives length 2, and 0x84 & 0xC0 is 0x80, so it passes.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

// Works both ways. Every listed key must be unique and present in the table, every table key must
// be unique and listed, and the sizes must match. A key added on one side only therefore fails.
TEST(TextTableTest, HoldsExactlyTheKeysTheEditorDraws) {
  std::set<std::string_view> expected;
  for (const char* key : kExpectedKeys) {
    EXPECT_TRUE(expected.insert(key).second) << "listed twice: " << key;
    EXPECT_NE(FindRow(key), nullptr) << "missing: " << key;
  }
  std::set<std::string_view> seen;
  for (const TextRow& row : TextTable()) {
    const std::string_view key = row.columns[kTextColumnEnglish];
    EXPECT_TRUE(seen.insert(key).second) << "repeated key: " << key;
    EXPECT_TRUE(expected.count(key) == 1) << "key no text uses: " << key;
  }
  EXPECT_EQ(TextTable().size(), expected.size());
}

// Each column, English included, must be non-empty, valid UTF-8 and free of tabs and line breaks.
// Translations must also keep the English placeholders in the same order and the same number of
// edge spaces.
TEST(TextTableTest, EveryRowIsCompleteAndKeepsPlaceholdersAndEdgeBlanks) {
  for (const TextRow& row : TextTable()) {
    const std::string_view english = row.columns[kTextColumnEnglish];
    for (std::size_t column = 0; column < kTextColumnCount; ++column) {
      // ASSERT ends the test at the first missing column, since the string_view built below needs
      // a non-null pointer.
      ASSERT_NE(row.columns[column], nullptr) << english;
      const std::string_view text = row.columns[column];
      SCOPED_TRACE(std::string(english) + " / column " + std::to_string(column));
      EXPECT_FALSE(text.empty());
      EXPECT_TRUE(IsValidUtf8(text));
      EXPECT_EQ(text.find_first_of("\t\n\r"), std::string_view::npos);
      if (column == kTextColumnEnglish) {
        continue;
      }
      // Compares whole lists, so a translation that reorders "%s" and "%d" or drops a "%%" fails.
      EXPECT_EQ(Placeholders(text), Placeholders(english));
      // Callers join some texts with others ("TEAM SYNC ON  |  " + mode): the blanks at the edges stay.
      EXPECT_EQ(LeadingBlanks(text), LeadingBlanks(english));
      EXPECT_EQ(TrailingBlanks(text), TrailingBlanks(english));
    }
  }
}

TEST(TextTableTest, ExampleRowsAreExact) {
  // Columns run English, German, Spanish, French, Italian: the order in which
  // LanguageColumnFromLocale numbers them 0 to 4.
  const TextRow examples[] = {
      {{"status@@TRACKING", "ZÄHLT", "CONTANDO", "EN COURS", "IN CONTEGGIO"}},
      {{"TRACKING", "ERFASSUNG", "REGISTRO", "SUIVI", "RILEVAMENTO"}},
      {{"CONFIRM?", "SICHER?", "¿SEGURO?", "SÛR ?", "SICURO?"}},
      {{"AUTO-PAUSE AFTER %d MIN", "AUTO-PAUSE NACH %d MIN", "AUTOPAUSA TRAS %d MIN", "PAUSE AUTO APRÈS %d MIN",
        "PAUSA AUTO DOPO %d MIN"}},
      {{"System", "System", "Sistema", "Système", "Sistema"}},
      {{"UNLINKED - THE LOG STAYS AS IT IS", "GETRENNT - DAS PROTOKOLL BLEIBT ERHALTEN",
        "DESENLAZADO - EL REGISTRO SE QUEDA COMO ESTÁ", "DÉLIÉ - LE JOURNAL RESTE TEL QUEL",
        "SCOLLEGATO - IL REGISTRO RESTA COM'È"}},
  };
  for (const TextRow& example : examples) {
    const TextRow* row = FindRow(example.columns[kTextColumnEnglish]);
    ASSERT_NE(row, nullptr) << example.columns[kTextColumnEnglish];
    for (std::size_t column = 0; column < kTextColumnCount; ++column) {
      EXPECT_STREQ(row->columns[column], example.columns[column]);
    }
  }
}

TEST(TextTableTest, PlaceholderScanFindsConversions) {
  EXPECT_EQ(Placeholders("AUTO-PAUSE AFTER %d MIN"), std::vector<std::string>{"%d"});
  EXPECT_EQ(Placeholders("%s%s"), (std::vector<std::string>{"%s", "%s"}));
  EXPECT_EQ(Placeholders("100%% %02d"), (std::vector<std::string>{"%%", "%02d"}));
  EXPECT_TRUE(Placeholders("no format").empty());
}

}  // namespace
}  // namespace korvelin
