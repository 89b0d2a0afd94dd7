/*
 * Tests the album side of the engine, from pure helpers up to the plug-in's operations: natural
 * ordering of titles, the name and location shown for a table path, the seconds a song's work log
 * adds, the album table's text form, the ALBUMLINK block that keeps a link in the project state,
 * the snapshot the album page draws, and the open, unlink and title operations. The formats nest:
 * a link block carries a KORVELIN-ALBUM table, whose rows carry escaped KORVELIN-LOG text, so
 * escaping and line ends are checked at each level. Operation tests restore an instance from a
 * state chunk holding a link block, then observe it through FillViewState, the stored album item
 * and the fake services' opened list.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "engine_fixture.h"
#include "fw/number_text.h"
#include "korvelin/album.h"
#include "korvelin/album_table_path.h"
#include "korvelin/tab_fields.h"
#include "state_chunk_builder.h"
#include "test_images.h"

using korvelin::AlbumLink;
using korvelin::AlbumSnapshot;
using korvelin::AlbumSong;

namespace {

// ---- pure helpers

TEST(NaturalLess, OrdersDigitRunsAsNumbersAndLettersWithoutCase) {
  // Each case is checked in both argument orders, so aFirst and bFirst both false means the two
  // strings rank equal.
  struct Case {
    const char* a;
    const char* b;
    bool aFirst;
    bool bFirst;
  };
  // Digit runs compare by value, not by length or leading zeros, so "Track 007" equals "Track 7"
  // and "0" equals "00". "9a" comes before "10" because 9 < 10 decides before any letter is read,
  // and in "a2b" against "a02c" the runs 2 and 02 tie, so b < c decides. Runs of 21 digits still
  // order by value, a prefix comes before the longer string, and letters compare lower-cased.
  const Case cases[] = {
      {"Song 2", "Song 10", true, false},
      {"song 2", "Song 2", false, false},
      {"Track 007", "Track 7", false, false},
      {"a", "a0", true, false},
      {"9a", "10", true, false},
      {"", "0", true, false},
      {"", "", false, false},
      {"0", "00", false, false},
      {"_", "a", true, false},
      {"1", "a", true, false},
      {"_", "Z", true, false},  // letters compare lower-cased: 'z' comes after '_'
      {"a2b", "a02c", true, false},
      {"x99999999999999999999", "x100000000000000000000", true, false},  // runs longer than any integer
      {"z", "\xC3\xA9", true, false},                                    // bytes compare unsigned
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korvelin::NaturalLess(c.a, c.b), c.aFirst) << c.a << " < " << c.b;
    EXPECT_EQ(korvelin::NaturalLess(c.b, c.a), c.bFirst) << c.b << " < " << c.a;
  }
}

// The name is the last path part without its last extension, with backslashes and slashes both
// taken as separators: "a.b.c" gives "a.b", a lone leading dot is not an extension (".hidden"), a
// dot in a folder name is ignored, and a trailing separator leaves an empty name.
TEST(AlbumPaths, NameAndLocation) {
  struct NameCase {
    const char* path;
    const char* name;
  };
  const NameCase names[] = {
      {"C:\\Albums\\Artist - Album.xlsx", "Artist - Album"},
      {"a.b.c", "a.b"},
      {".hidden", ".hidden"},
      {"/home/me/albums/", ""},
      {"/home/me/album.tsv", "album"},
      {"dir.v2/album", "album"},
      {"x/.config.tsv", ".config"},
      {"", ""},
  };
  for (const NameCase& c : names) EXPECT_EQ(korvelin::AlbumNameFromPath(c.path), c.name) << c.path;

  struct LocationCase {
    const char* path;
    const char* location;
  };
  // The location is the last two folder parts joined by " / ", and empty parts from repeated
  // separators are skipped. A drive root gives "C:", and a network path gives its server and
  // share. The cloud-documents folder shows as "iCloud Drive" when another folder follows it, but
  // keeps its own name when it is the last folder. A trailing separator makes the file name empty,
  // so "albums" counts as a folder.
  const LocationCase locations[] = {
      {"C:\\Users\\Me\\Music\\Albums\\First\\t.xlsx", "Albums / First"},
      {"C:\\Users\\Me\\iCloudDrive\\com~apple~CloudDocs\\Album\\t.xlsx", "iCloud Drive / Album"},
      {"C:\\t.xlsx", "C:"},
      {"t.xlsx", ""},
      {"\\\\server\\share\\t.xlsx", "server / share"},
      {"/home//me///t.tsv", "home / me"},
      {"com~apple~CloudDocs/t.tsv", "com~apple~CloudDocs"},
      {"a/com~apple~CloudDocs/t.tsv", "a / com~apple~CloudDocs"},
      {"/home/me/albums/", "me / albums"},
  };
  for (const LocationCase& c : locations) EXPECT_EQ(korvelin::AlbumLocationText(c.path), c.location) << c.path;
}

// Builds one KORVELIN-LOG entry line with eight tab-separated fields: tag E, the id, a person,
// start and end at three decimals, the deleted flag as 1 or 0, a 0, and an empty comment, followed
// by a line feed.
std::string LogRow(const char* id, double start, double end, bool deleted = false) {
  std::string row = std::string("E\t") + id + "\tAnn\t";
  row += fw::FormatFixed(start, 3) + "\t" + fw::FormatFixed(end, 3) + (deleted ? "\t1\t" : "\t0\t") + "0\t\n";
  return row;
}

// The result is the carried seconds plus the length of each live entry lasting at least one
// second. So 0.9 s adds nothing but exactly 1 s counts, deleted and backwards entries add nothing,
// and a negative carried value counts as 0 (carried −5 with a 2.5 s entry gives 2.5). Rows count
// even without the magic line: 10 + 2.5 + 3.25 = 15.75. Entries with too few fields, an empty id
// or an id of only "\r" are skipped, which leaves the carried 1.
TEST(WorkLogStats, CountsLiveEntriesOfAtLeastASecondPlusCarriedTime) {
  const std::string magic = "KORVELIN-LOG\t1\n";
  struct Case {
    const char* name;
    std::string log;
    double carried;
    double seconds;
  };
  const Case cases[] = {
      {"0.9 s adds nothing", magic + LogRow("a", 10, 10.9), 0, 0},
      {"exactly 1 s", magic + LogRow("a", 10, 11), 0, 1},
      {"deleted", magic + LogRow("a", 10, 110, true), 0, 0},
      {"end before start", magic + LogRow("a", 110, 10), 0, 0},
      {"negative carried", magic + LogRow("a", 0, 2.5), -5, 2.5},
      {"no log at all", "hello", 7, 7},
      {"rows without the magic line count", LogRow("a", 0, 2.5) + LogRow("b", 100, 103.25), 10, 15.75},
      {"malformed rows are skipped", magic + "E\ta\tAnn\t0\t5\n" + LogRow("", 0, 5) + "E\t\r\tAnn\t0\t5\t0\t0\t\n", 1,
       1},
  };
  for (const Case& c : cases) {
    AlbumSong song;
    song.workLogText = c.log;
    song.carriedSeconds = c.carried;
    EXPECT_DOUBLE_EQ(korvelin::WorkLogStats(song), c.seconds) << c.name;
  }
}

// The check is exact equality: WorkLogStats must add the same entries in the same order as
// WorkLog::Parse yields them, because a different order of floating-point additions can change the
// last bits. The fixed seed 7 makes the 500 rows the same on every run, and every ninth row is
// deleted.
TEST(WorkLogStats, SumsInTheOrderOfTheParsedLog) {
  // Unsorted rows of awkward lengths: the sum must be the one the parsed log gives, to the last bit.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> startAt(0.0, 1e9), length(0.0, 5000.0);
  std::string text;
  for (int i = 0; i < 500; ++i) {
    double start = startAt(random);
    text += LogRow(std::string("r").append(std::to_string(i)).c_str(), start, start + length(random), i % 9 == 0);
  }
  korvelin::WorkLog log;
  log.Parse(text);
  double expected = 0.0;
  for (std::size_t i = 0; i < log.Size(); ++i) {
    const korvelin::WorkLogEntry e = log.Entry(i);
    // The reference sum uses the same rule: skip deleted entries and those shorter than one
    // second.
    if (!e.deleted && korvelin::EntrySeconds(e) >= 1.0) expected += korvelin::EntrySeconds(e);
  }
  AlbumSong song;
  song.workLogText = text;
  EXPECT_EQ(korvelin::WorkLogStats(song), expected);
}

// ---- album table text

std::string Describe(const std::vector<AlbumSong>& songs) {
  // Flattens each song into id|title|changedAt|carried|extra|log, with std::to_string's six
  // decimals, so each case compares the whole parsed list as one string.
  std::string out;
  for (const AlbumSong& s : songs) {
    out += s.songId + "|" + s.title + "|" + std::to_string(s.changedAt) + "|" + std::to_string(s.carriedSeconds) + "|" +
           std::to_string(s.extraValue) + "|" + s.workLogText + ";";
  }
  return out;
}

// The first line must be "KORVELIN-ALBUM", a blank and a version, and version 2 reads like 1. A
// row needs tag S, at least seven fields (extra fields are ignored) and a non-empty id. Words read
// as 0 and numbers take atof's leading prefix, but a nan or infinite number drops the row. For a
// repeated id, the row with the larger changedAt keeps the first row's place, and a tie keeps the
// first. Carriage returns are removed even inside ids, so "a\rb" merges with "ab" and an id of
// only "\r" becomes empty and is dropped.
TEST(AlbumTable, ParseKeepsWellFormedRowsOncePerId) {
  struct Case {
    const char* name;
    std::string text;
    std::string songs;
  };
  const std::string magic = "KORVELIN-ALBUM 1\n";
  const Case cases[] = {
      {"empty", "", ""},
      {"version 2 reads like 1", "KORVELIN-ALBUM 2\nS\ta\tA\t1\t2\t3\tL\n", "a|A|1.000000|2.000000|3.000000|L;"},
      {"no blank after the magic word", "KORVELIN-ALBUM\nS\ta\tA\t1\t2\t3\tL\n", ""},
      {"empty first line", "\nS\ta\tA\t1\t2\t3\tL\n", ""},
      {"six fields", magic + "S\ta\tA\t1\t2\t3\n", ""},
      {"eight fields", magic + "S\ta\tA\t1\t2\t3\tL\tmore\n", "a|A|1.000000|2.000000|3.000000|L;"},
      {"lower-case tag", magic + "s\ta\tA\t1\t2\t3\tL\n", ""},
      {"empty id", magic + "S\t\tA\t1\t2\t3\tL\n", ""},
      {"third number not a number", magic + "S\ta\tA\t1\t2\tnan\tL\n", ""},
      {"infinite stamp", magic + "S\ta\tA\tinf\t2\t3\tL\n", ""},
      {"words read as 0", magic + "S\ta\tA\tone\ttwo\tthree\tL\n", "a|A|0.000000|0.000000|0.000000|L;"},
      {"atof prefixes", magic + "S\ta\tA\t 12.5x\t-3\t1e2\t\n", "a|A|12.500000|-3.000000|100.000000|;"},
      {"last line without line feed", magic + "S\ta\tA\t1\t2\t3\tL", "a|A|1.000000|2.000000|3.000000|L;"},
      {"carriage-return line ends", "KORVELIN-ALBUM 1\r\nS\ta\tA\t1\t2\t3\tL\r\n", "a|A|1.000000|2.000000|3.000000|L;"},
      {"escaped fields", magic + "S\ta\\\\b\tA\\tB\t1\t2\t3\tx\\ny\n", "a\\b|A\tB|1.000000|2.000000|3.000000|x\ny;"},
      {"newer row wins in the first row's place",
       magic + "S\ta\tOld\t100\t1\t1\tL1\nS\tb\tB\t5\t0\t0\t\nS\ta\tNew\t200\t2\t2\tL2\n",
       "a|New|200.000000|2.000000|2.000000|L2;b|B|5.000000|0.000000|0.000000|;"},
      {"older row loses", magic + "S\ta\tFirst\t200\t1\t1\t\nS\ta\tSecond\t100\t2\t2\t\n",
       "a|First|200.000000|1.000000|1.000000|;"},
      {"equal stamps keep the first", magic + "S\ta\tFirst\t100\t1\t1\t\nS\ta\tSecond\t100\t2\t2\t\n",
       "a|First|100.000000|1.000000|1.000000|;"},
      {"ids that differ only in carriage returns are one id",
       magic + "S\ta\rb\tFirst\t1\t0\t0\t\nS\tab\tSecond\t2\t0\t0\t\nS\t\r\tCR only\t1\t0\t0\t\n",
       "ab|Second|2.000000|0.000000|0.000000|;"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(korvelin::ParseAlbumTable(c.text)), c.songs) << c.name;
}

// Numbers are written with three decimals (12.3456 becomes 12.346, 1e6 becomes 1000000.000), and
// tabs, line feeds and backslashes are escaped so that each song takes one line. The carriage
// return inside the log is dropped on writing, so the log read back differs only by that byte, and
// changedAt comes back rounded.
TEST(AlbumTable, WriteGivesOneLinePerSongAndReadsBack) {
  EXPECT_EQ(korvelin::WriteAlbumTable({}), "KORVELIN-ALBUM 1\n");
  AlbumSong song{"id\t1", "Title\n2", 12.3456,
                 -0.5,    1e6,        "KORVELIN-LOG\t1\nE\tx\tA\\nn\t0.000\t5.000\t0\t0.000\tc\r\n"};
  const std::string text = korvelin::WriteAlbumTable({song});
  EXPECT_EQ(text,
            "KORVELIN-ALBUM 1\nS\tid\\t1\tTitle\\n2\t12.346\t-0.500\t1000000.000\t"
            "KORVELIN-LOG\\t1\\nE\\tx\\tA\\\\nn\\t0.000\\t5.000\\t0\\t0.000\\tc\\n\n");
  std::vector<AlbumSong> back = korvelin::ParseAlbumTable(text);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].songId, song.songId);
  EXPECT_EQ(back[0].title, song.title);
  EXPECT_EQ(back[0].changedAt, 12.346);
  EXPECT_EQ(back[0].workLogText, "KORVELIN-LOG\t1\nE\tx\tA\\nn\t0.000\t5.000\t0\t0.000\tc\n") << "all but the CR";
}

// ---- album link block

bool IsNewSongId(const std::string& id) {
  // Matches the form of a fresh id: exactly 16 lower-case hexadecimal digits.
  return id.size() == 16 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// An empty link writes nothing, and parsing empty text assigns no id. A link with only an id and a
// title still writes the header, an empty path line, the id, the title and an empty table header,
// and parsing that gives back no path and no songs.
TEST(AlbumLinkText, EmptyAndUnlinkedLinks) {
  AlbumLink link;
  EXPECT_EQ(link.ToText(), "");
  link.Parse("");
  EXPECT_EQ(link.songId, "") << "no new id for an empty text";

  link.songId = "00000000000000a1";  // after an unlink: no path, no songs, id and title kept
  link.songTitle = "Song 2";
  const std::string block = link.ToText();
  EXPECT_EQ(block, "ALBUMLINK 1\n\n00000000000000a1\nSong 2\nKORVELIN-ALBUM 1\n");
  AlbumLink back;
  back.Parse(block);
  EXPECT_EQ(back.songId, "00000000000000a1");
  EXPECT_EQ(back.songTitle, "Song 2");
  EXPECT_EQ(back.albumPath, "");
  EXPECT_TRUE(back.songs.empty());
}

// Every case starts from a fully filled link, so each check shows that Parse resets all fields,
// albumNote and ownSongValid included, even when it rejects the text. Lines go header, path, id,
// title, then the table. An empty id gets a fresh one, and the table is read only when there is a
// path. A trailing CR stays in a field, but a line of only "\r" counts as empty. Any header other
// than exactly "ALBUMLINK 1" leaves every field empty and creates no id.
TEST(AlbumLinkText, ParseReplacesTheWholeLink) {
  const std::string table = "KORVELIN-ALBUM 1\nS\tx\tX\t1\t0\t0\t\nS\ty\tY\t1\t0\t0\t\n";
  struct Case {
    const char* name;
    std::string block;
    std::string path;
    std::string id;  // "*": a new id is expected
    std::string title;
    std::size_t songs;
  };
  const Case cases[] = {
      {"whole block", "ALBUMLINK 1\n/m/a.tsv\nabc\nT\n" + table, "/m/a.tsv", "abc", "T", 2},
      {"empty id gets a new one", "ALBUMLINK 1\n/m/a.tsv\n\nT\n" + table, "/m/a.tsv", "*", "T", 2},
      {"ends after its first line", "ALBUMLINK 1\n", "", "*", "", 0},
      {"no path: the table is not read", "ALBUMLINK 1\n\nabc\nT\n" + table, "", "abc", "T", 0},
      {"carriage-return line ends stay in the fields", "ALBUMLINK 1\n/m/a.tsv\r\nabc\r\nT\r\n" + table, "/m/a.tsv\r",
       "abc\r", "T\r", 2},
      {"lines of carriage returns only are empty", "ALBUMLINK 1\n\r\n\r\n\r\n" + table, "", "*", "", 0},
      {"version 2", "ALBUMLINK 2\n/m/a.tsv\nabc\nT\n" + table, "", "", "", 0},
      {"magic line with CR", "ALBUMLINK 1\r\n/m/a.tsv\nabc\nT\n" + table, "", "", "", 0},
      {"other text", "hello", "", "", "", 0},
  };
  for (const Case& c : cases) {
    AlbumLink link;
    link.albumPath = "/old.tsv";
    link.songId = "old";
    link.songTitle = "Old";
    link.albumNote = "note";
    link.songs.push_back({"z", "Z", 0, 0, 0, ""});
    link.ownSongValid = true;
    link.Parse(c.block);
    EXPECT_EQ(link.albumPath, c.path) << c.name;
    if (c.id == "*") {
      EXPECT_TRUE(IsNewSongId(link.songId)) << c.name << ": " << link.songId;
    } else {
      EXPECT_EQ(link.songId, c.id) << c.name;
    }
    EXPECT_EQ(link.songTitle, c.title) << c.name;
    EXPECT_EQ(link.songs.size(), c.songs) << c.name;
    EXPECT_EQ(link.albumNote, "") << c.name;
    EXPECT_FALSE(link.ownSongValid) << c.name;
  }
}

// Tabs, line feeds and backslashes in the path, the title and a song's fields come back unchanged,
// and writing the parsed link again gives the same text.
TEST(AlbumLinkText, TabsAndLineFeedsInFieldsRoundTrip) {
  AlbumLink link;
  link.albumPath = "/m/with\ttab\nand line\\feed.tsv";
  link.songId = "id";
  link.songTitle = "A\tB";
  link.songs.push_back({"s\t1", "T\n", 1.5, 2, 3, "KORVELIN-LOG\t1\n"});
  AlbumLink back;
  back.Parse(link.ToText());
  EXPECT_EQ(back.albumPath, link.albumPath);
  EXPECT_EQ(back.songTitle, link.songTitle);
  ASSERT_EQ(back.songs.size(), 1u);
  EXPECT_EQ(back.songs[0].songId, "s\t1");
  EXPECT_EQ(back.ToText(), link.ToText());

  link.albumPath = "/m/a\r.tsv";  // the writer drops carriage returns
  back.Parse(link.ToText());
  EXPECT_EQ(back.albumPath, "/m/a.tsv");
}

// The expected id is computed the way the code under test gets it. The two fixed draws are packed
// high and low into 64 bits and XORed with the wall clock in whole milliseconds: 1750000000.4567 s
// becomes 1750000000456, cut off rather than rounded. That value seeds a 64-bit Mersenne twister,
// and its first output is printed as 16 hex digits.
TEST(AlbumLinkText, NewSongIdsComeFromTwoRandomDrawsAndTheClock) {
  testing_support::FakeServices services;
  testing_support::ScopedServices scoped(services);
  services.randoms = {0x01020304u, 0xA0B0C0D0u};
  services.wall = 1'750'000'000.4567;
  std::mt19937_64 twister((std::uint64_t{0x01020304u} << 32 | 0xA0B0C0D0u) ^ 1'750'000'000'456u);
  char expected[17];
  std::snprintf(expected, sizeof expected, "%016llx", static_cast<unsigned long long>(twister()));
  EXPECT_EQ(korvelin::NewSongId(), expected);
  // A second call, whatever the fakes return for it, still has the 16-hex-digit form.
  EXPECT_TRUE(IsNewSongId(korvelin::NewSongId()));
}

// Each call returns the text up to the next line feed with escapes undone, and moves the cursor
// past that feed. A carriage return is kept, an empty line gives "", and a last line without a
// feed is still read. At the end the call returns "" and leaves pos at text.size().
TEST(ReadEscapedLine, ReadsLineByLineToTheEnd) {
  korvelin::LineCursor cursor{"a\\tb\nc\r\n\nlast", 0};
  EXPECT_EQ(korvelin::ReadEscapedLine(cursor), "a\tb");
  EXPECT_EQ(korvelin::ReadEscapedLine(cursor), "c\r");
  EXPECT_EQ(korvelin::ReadEscapedLine(cursor), "");
  EXPECT_EQ(korvelin::ReadEscapedLine(cursor), "last");
  EXPECT_EQ(cursor.pos, cursor.text.size());
  EXPECT_EQ(korvelin::ReadEscapedLine(cursor), "");
  EXPECT_EQ(cursor.pos, cursor.text.size());
}

// ---- the album page's snapshot

std::string Log(double seconds) {
  // A one-entry log worth the given seconds, from 1000 to 1000 + seconds.
  return "KORVELIN-LOG\t1\n" + LogRow("e", 1000, 1000 + seconds);
}

// Renders each row as title=whole seconds, with * after the current row.
std::string Rows(const AlbumSnapshot& s) {
  std::string out;
  for (const auto& row : s.albumRows)
    out += row.title + "=" + std::to_string(static_cast<int>(row.seconds)) + (row.current ? "*" : "") + ";";
  return out;
}

// A row's seconds are its carried seconds plus its log, so "Song 10" shows 5 + 100 = 105. Rows
// sort naturally and without case, so the three "Song 2"/"song 2" rows tie, keep the table's order
// and all come before "Song 10". The row whose id equals songId is marked current. The total is 50
// + 7 + 3 + 105 = 165.
TEST(AlbumSnapshot, RowsInNaturalOrderWithTheOwnRowMerged) {
  auto linked = [] {
    auto link = std::make_unique<AlbumLink>();
    link->albumPath = "/home/me/Albums/First/First Album.tsv";
    link->songId = "b";
    link->songs = {{"a", "Song 10", 10, 5, 0, Log(100)},
                   {"b", "Song 2", 10, 0, 0, Log(50)},
                   {"c", "song 2", 10, 0, 0, Log(7)},
                   {"d", "Song 2", 10, 0, 0, Log(3)}};
    return link;
  };
  struct Case {
    const char* name;
    void (*change)(AlbumLink&);
    const char* rows;
    double total;
  };
  const Case cases[] = {
      {"stored rows; equal titles keep the table's order", [](AlbumLink&) {},
       "Song 2=50*;song 2=7;Song 2=3;Song 10=105;", 165},
      {"own row replaces its stored row, sorted by its own title",
       [](AlbumLink& l) {
         // The own song takes the place of stored row "a": its title decides where it sorts and
         // its 30 s replace 105, so the total becomes 165 − 105 + 30 = 90.
         l.ownSong = {"a", "Song 1", 0, 0, 0, Log(30)};
         l.ownSongValid = true;
       },
       "Song 1=30;Song 2=50*;song 2=7;Song 2=3;", 90},
      {"own row with a new id comes in",
       [](AlbumLink& l) {
         // An own song whose id is not in the table adds a row with 1 carried + 10 logged = 11,
         // giving a total of 176.
         l.ownSong = {"n", "Song 3", 0, 1, 0, Log(10)};
         l.ownSongValid = true;
       },
       "Song 2=50*;song 2=7;Song 2=3;Song 3=11;Song 10=105;", 176},
      {"a stored row stamped 1e300 stays",
       [](AlbumLink& l) {
         // Here the stored row keeps its place, while at its stamp of 10 in the second case the
         // own row replaced it, though the own row's stamp is 0 both times.
         l.songs[0].changedAt = 1e300;
         l.ownSong = {"a", "Song 1", 0, 0, 0, Log(30)};
         l.ownSongValid = true;
       },
       "Song 2=50*;song 2=7;Song 2=3;Song 10=105;", 165},
      {"own row not valid", [](AlbumLink& l) { l.ownSong = {"a", "Song 1", 0, 0, 0, Log(30)}; },
       "Song 2=50*;song 2=7;Song 2=3;Song 10=105;", 165},
      {"no id: no current row", [](AlbumLink& l) { l.songId.clear(); }, "Song 2=50;song 2=7;Song 2=3;Song 10=105;",
       165},
  };
  for (const Case& c : cases) {
    auto link = linked();
    c.change(*link);
    // The second argument is the remembered table path and the third the project's name; the name
    // and location come from albumPath in every case.
    AlbumSnapshot s = korvelin::MakeAlbumSnapshot(*link, "", "Project");
    EXPECT_EQ(Rows(s), c.rows) << c.name;
    EXPECT_DOUBLE_EQ(s.albumTotalSeconds, c.total) << c.name;
    EXPECT_EQ(s.albumName, "First Album") << c.name;
    EXPECT_EQ(s.albumLocation, "Albums / First") << c.name;
  }
}

// With no title of its own, the snapshot shows the project's name; the note passes through, and
// the remembered path gives its name without folder or extension. Once albumPath is empty, nothing
// of the link shows, not even kept songs, and only the remembered name remains.
TEST(AlbumSnapshot, TitlesNotesAndTheUnlinkedView) {
  AlbumLink link;
  link.albumPath = "/a/b.tsv";
  link.albumNote = "written";
  AlbumSnapshot s = korvelin::MakeAlbumSnapshot(link, "/x/Remembered.tsv", "Project");
  EXPECT_EQ(s.songTitle, "Project") << "no title: the project's name";
  EXPECT_EQ(s.albumNote, "written");
  EXPECT_EQ(s.rememberedAlbumName, "Remembered");
  link.songTitle = "Title";
  EXPECT_EQ(korvelin::MakeAlbumSnapshot(link, "", "Project").songTitle, "Title");

  link.albumPath.clear();  // not linked: nothing but the remembered album, whatever songs were kept
  link.songs.push_back({"a", "A", 0, 100, 0, ""});
  s = korvelin::MakeAlbumSnapshot(link, "/x/Remembered.tsv", "Project");
  EXPECT_EQ(s.albumName, "");
  EXPECT_EQ(s.songTitle, "");
  EXPECT_EQ(s.albumNote, "");
  EXPECT_TRUE(s.albumRows.empty());
  EXPECT_EQ(s.albumTotalSeconds, 0.0);
  EXPECT_EQ(s.rememberedAlbumName, "Remembered");
}

// ---- the album operations of the plug-in

const std::string kLinkBlock =
    "ALBUMLINK 1\n/home/me/Albums/First/album.tsv\n00000000000000a1\nSong 2\nKORVELIN-ALBUM 1\n"
    "S\t00000000000000a1\tSong 2\t100.000\t60.000\t0.000\t\n";

// MakeLinked restores an instance from a state chunk holding the project name and the given link
// block, and requires UnserializeState to accept it. Fill reads what the overlay would show for
// that instance.
class AlbumOperationsTest : public testing_support::EngineTest {
 protected:
  std::unique_ptr<korvelin::Korvelin> MakeLinked(const std::string& block = kLinkBlock) {
    auto k = Make();
    testing_support::StateItems items;
    items.projectName = "Night Drive";
    items.albumLink = block;
    EXPECT_GT(k->UnserializeState(testing_support::BuildChunk(items), 0), 0);
    return k;
  }
  static korvelin::OverlayViewState Fill(korvelin::Korvelin& k) {
    korvelin::OverlayViewState vs;
    k.FillViewState(vs);
    return vs;
  }
};

// The form of a path OPEN may hand on, the same on every platform: Windows' forms are judged here on Linux too.
TEST(AlbumTablePath, OnlyAnAbsoluteLocalPathOfATableTypeHasTheForm) {
  // Only an absolute path passes: a slash or backslash root, optionally after a drive letter,
  // whose last part ends in one of the listed table extensions in any letter case. URLs, file:
  // forms, drive-relative, relative, home-relative, network and device-prefix paths fail, as do a
  // colon after the drive, a line feed, a trailing dot, space or separator, and an extension
  // buried inside the name.
  struct Case {
    const char* path;
    bool form;
  };
  const Case cases[] = {
      {"/home/me/Albums/First Album.xlsx", true},
      {"/a/b.xlsm", true},
      {"/a/b.XLS", true},
      {"/a/b.Ods", true},
      {"/a/b.csv", true},
      {"/a/b.tsv", true},
      {"/a/b.numbers", true},
      {"C:\\Users\\Me\\Music\\album.xlsx", true},
      {"d:/Music/album.csv", true},
      {"\\Music\\album.tsv", true},  // the current drive's root
      {"/a/b.xlsx.exe", false},
      {"/a/b.exe", false},
      {"/a/run.sh", false},
      {"/a/b.desktop", false},
      {"C:\\a\\b.lnk", false},
      {"C:\\a\\b.csv.", false},  // Windows would drop the dot: the name read here is the one opened
      {"C:\\a\\b.csv ", false},
      {"/a/csv", false},
      {"/a/b.csv/", false},
      {"/a.csv/b", false},
      {"https://example.invalid/payload?x=1", false},
      {"file:///home/me/album.csv", false},
      {"file:C:\\a\\album.csv", false},
      {"smb://server/share/album.csv", false},
      {"C:album.csv", false},  // drive-relative
      {"album.csv", false},
      {"./album.csv", false},
      {"~/album.csv", false},
      {"\\\\server\\share\\album.csv", false},
      {"//server/share/album.csv", false},
      {"\\/server/share/album.csv", false},
      {"\\\\?\\C:\\a\\album.csv", false},
      {"C:\\a\\evil.exe:hidden.csv", false},  // a stream of a program
      {"/a/b:c.csv", false},
      {"/a/b\n.csv", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(korvelin::HasLocalTablePathForm(c.path), c.form) << c.path;
  // The explicit length of 16 keeps the NUL inside the string, so the last four characters are
  // ".csv" with a NUL before them; such a path fails.
  EXPECT_FALSE(korvelin::HasLocalTablePathForm(std::string("/a/evil.exe\0.csv", 16)));
}

// OPEN hands the desktop only an existing regular table file; anything else opens nothing.
TEST_F(AlbumOperationsTest, OpenHandsOnlyAnExistingTableFileToTheDesktop) {
  // The folder gets a table, a table with a non-ASCII name, a script, program and shortcut files
  // beside them, and a directory named like a table.
  const std::string folder = testing_support::FreshFolder("album-open");
  const std::string table = folder + "/First Album.tsv";
  ASSERT_TRUE(testing_support::WriteFile(table, "KORVELIN-ALBUM 1\n"));
  ASSERT_TRUE(testing_support::WriteFile(folder + "/run.sh", "#!/bin/sh\n"));
  // A name beyond ASCII (UTF-8 here, UTF-16 to Windows), and programs and a shortcut beside the tables.
  const std::string named = folder + "/\xC3\x85lbum \xC3\x89t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.xlsx";
  ASSERT_TRUE(testing_support::WriteFile(named, "PK"));
  for (const char* program : {"/Setup.exe", "/run.bat", "/Album.lnk", "/Album.xlsx.exe"}) {
    ASSERT_TRUE(testing_support::WriteFile(folder + program, "MZ"));
  }
  std::filesystem::create_directory(folder + "/Folder.csv");
  korvelin::OverlayViewState vs;
  auto fresh = Make();
  // An instance with no link hands nothing to the desktop.
  fresh->OpenAlbumTable(vs);
  EXPECT_TRUE(services_.opened.empty()) << "no table linked";

  struct Case {
    std::string path;
    bool opens;
  };
  std::vector<Case> cases = {
      {table, true},
      {named, true},
      {folder + "/Missing.csv", false},
      {folder + "/Missing \xC3\x89t\xC3\xA9.xlsx", false},
      {folder + "/Album\xC3(.xlsx", false},  // not UTF-8
      {folder + "/Folder.csv", false},
      {folder + "/run.sh", false},
      {folder + "/Setup.exe", false},
      {folder + "/run.bat", false},
      {folder + "/Album.lnk", false},
      {folder + "/Album.xlsx.exe", false},
      {"file://" + table, false},
      {"https://example.invalid/payload?x=1", false},
  };
#ifdef _WIN32
  // Windows' own separators, as a Windows host's file dialog writes the path.
  std::string backslashed = named;
  // Turns the path into Windows' separators, as a Windows file dialog would write it.
  for (char& c : backslashed) c = c == '/' ? '\\' : c;
  cases.push_back({backslashed, true});
#else
  // Links and pipes as Linux has them (Windows' links need a privilege, and it has no named pipes in folders).
  std::filesystem::create_symlink(table, folder + "/Linked.csv");
  std::filesystem::create_symlink(folder + "/Folder.csv", folder + "/Linked Folder.csv");
  ASSERT_EQ(mkfifo((folder + "/Pipe.csv").c_str(), 0600), 0);
  cases.push_back({folder + "/Linked.csv", true});
  cases.push_back({folder + "/Linked Folder.csv", false});
  cases.push_back({folder + "/Pipe.csv", false});
#endif
  // For each path a new instance is linked to it. OpenAlbumTable records the path only for an
  // existing regular table file, so a symlink to a table opens but one to a directory does not,
  // and a pipe never does. After UnlinkAlbumTable a second OpenAlbumTable adds nothing, so the
  // count stays at one or zero.
  for (const Case& c : cases) {
    services_.opened.clear();
    // The block's fields are escaped: a Windows path's backslashes are written doubled.
    auto k = MakeLinked("ALBUMLINK 1\n" + korvelin::EscapeField(c.path) +
                        "\n00000000000000a1\nSong 2\nKORVELIN-ALBUM 1\n");
    k->OpenAlbumTable(vs);
    EXPECT_EQ(services_.opened, c.opens ? std::vector<std::string>{c.path} : std::vector<std::string>{}) << c.path;
    k->UnlinkAlbumTable(vs);
    k->OpenAlbumTable(vs);
    EXPECT_EQ(services_.opened.size(), c.opens ? 1u : 0u) << "unlinked: " << c.path;
  }
}

// Unlinking clears the path and the songs, but the stored item keeps the id and the title, and a
// status text appears.
TEST_F(AlbumOperationsTest, UnlinkKeepsTheSongsIdentityAndSaysSoForFourSeconds) {
  auto k = MakeLinked();
  ASSERT_EQ(Fill(*k).albumRows.size(), 1u);
  korvelin::OverlayViewState vs;
  k->UnlinkAlbumTable(vs);
  ASSERT_NE(k->StatusText(), nullptr);
  EXPECT_STREQ(k->StatusText(), "UNLINKED - THE SONG STAYS IN THE TABLE");
  korvelin::OverlayViewState after = Fill(*k);
  EXPECT_EQ(after.albumName, "");
  EXPECT_TRUE(after.albumRows.empty());
  EXPECT_EQ(after.albumTotalSeconds, 0.0);
  EXPECT_EQ(testing_support::AlbumItem(*k), "ALBUMLINK 1\n\n00000000000000a1\nSong 2\nKORVELIN-ALBUM 1\n");

  // The 39 ticks of 0.1 s add up to about 3.9 s, with the text still shown; 3 more ticks take it
  // to about 4.2 s, when it is gone.
  for (int i = 0; i < 39; ++i) Tick(0.1, *k);
  EXPECT_NE(k->StatusText(), nullptr) << "still shown before 4 s";
  for (int i = 0; i < 3; ++i) Tick(0.1, *k);
  EXPECT_EQ(k->StatusText(), nullptr);
}

// Blanks, tabs and asterisks are cut from both ends: "  **Night Drive (mix 3)**\t" becomes "Night
// Drive (mix 3)", and that is also written as the title line of the stored item. " * * " trims to
// nothing, so the project's name shows.
TEST_F(AlbumOperationsTest, SetSongTitleTrimsAndAnEmptyTitleShowsTheProjectName) {
  auto k = MakeLinked();
  k->SetSongTitle("  **Night Drive (mix 3)**\t");
  EXPECT_EQ(Fill(*k).songTitle, "Night Drive (mix 3)");
  EXPECT_NE(testing_support::AlbumItem(*k).find("\nNight Drive (mix 3)\n"), std::string::npos);
  k->SetSongTitle(" * * ");
  EXPECT_EQ(Fill(*k).songTitle, "Night Drive");

  korvelin::OverlayViewState vs;
  k->UnlinkAlbumTable(vs);
  k->SetSongTitle("Unlinked");  // works without a table; saved with the id
  EXPECT_EQ(testing_support::AlbumItem(*k), "ALBUMLINK 1\n\n00000000000000a1\nUnlinked\nKORVELIN-ALBUM 1\n");
}

}  // namespace
