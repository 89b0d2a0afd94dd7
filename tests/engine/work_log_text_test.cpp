/*
 * Tests the tab-separated text form of the work log. They cover field escaping and splitting, the
 * magic first line and row layout, numbers that stay locale-independent, which malformed rows a
 * parse drops and how it sorts the rest, and millisecond round trips. They also check that
 * WorkLogTextReader fed in pieces of any size matches a whole parse, that ids come back as written
 * while TextSize predicts the text's length, and that many comment edits leave every entry intact.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "decimal_comma_locale.h"
#include "korvelin/tab_fields.h"
#include "korvelin/work_log.h"

using korvelin::WorkLog;

namespace {

TEST(TabFields, EscapeAndUnescape) {
  // Backslash, tab and newline each become a two-character escape. A CR LF pair becomes a single
  // \n escape.
  EXPECT_EQ(korvelin::EscapeField("a\\b\tc\nd\r\ne"), "a\\\\b\\tc\\nd\\ne");
  struct Case {
    const char* field;
    const char* text;
  };
  // An unknown escape yields its letter, so "\r" reads back as 'r', not a carriage return. A lone
  // trailing backslash is kept.
  const Case cases[] = {{"\\t", "\t"}, {"\\n", "\n"}, {"\\\\", "\\"}, {"\\x", "x"}, {"\\r", "r"},
                        {"end\\", "end\\"}, {"plain", "plain"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(korvelin::UnescapeField(c.field), c.text) << c.field;
  for (std::string text : {"tab\tnew\nline\\slash", "Grüße \xE2\x82\xAC", "trailing\\"}) {
    EXPECT_EQ(korvelin::UnescapeField(korvelin::EscapeField(text)), text);
  }
  // CR LF does not survive a round trip: it comes back as a bare line feed.
  EXPECT_EQ(korvelin::UnescapeField(korvelin::EscapeField("a\r\nb")), "a\nb");
}

TEST(TabFields, SplitKeepsEmptyFields) {
  // n tabs give n + 1 fields, so even the empty string gives one empty field.
  auto fields = korvelin::SplitTabs("a\t\tb\t");
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0], "a");
  EXPECT_EQ(fields[1], "");
  EXPECT_EQ(fields[2], "b");
  EXPECT_EQ(fields[3], "");
  EXPECT_EQ(korvelin::SplitTabs("").size(), 1u);
}

TEST(WorkLogText, WritesTheMagicLineAndEscapedRows) {
  WorkLog log;
  EXPECT_EQ(log.ToText(), "KORVELIN-LOG\t1\n");
  korvelin::WorkLogEntry e{"id1", "Ann", 12.3456, 20.0, "a\tb\\c", true, 30.5};
  log.Add(e);
  // Row fields: tag, id, person, start, end, deleted as 1 or 0, modified, and escaped comment.
  // Times carry three decimals, so 12.3456 is written as 12.346.
  EXPECT_EQ(log.ToText(), "KORVELIN-LOG\t1\nE\tid1\tAnn\t12.346\t20.000\t1\t30.500\ta\\tb\\\\c\n");
}

TEST(WorkLogText, NumbersIgnoreADecimalCommaLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous != nullptr ? previous : "C";
  ASSERT_NE(std::setlocale(LC_ALL, testing_support::kDecimalCommaLocale), nullptr) << "scripts/install-deps.sh makes it";
  WorkLog log;
  log.Add({"x", "p", 1.5, 2.25, "", false, 3.125});
  std::string text = log.ToText();
  WorkLog back;
  back.Parse(text);
  // The locale is restored before the first ASSERT, so a failing check cannot return early and
  // leave later tests under the comma locale.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_NE(text.find("1.500\t2.250\t0\t3.125"), std::string::npos) << text;
  ASSERT_EQ(back.Size(), 1u);
  EXPECT_EQ(back.Entry(0).end, 2.25);
}

TEST(WorkLogText, ParseSkipsMalformedRowsAndSortsStably) {
  const std::string text =
      "OTHER-MAGIC\t9\r\n"
      "E\tc\tp\t30\t31\t0\t0\tthird\r\n"
      "E\ta\tp\t10\t11\t2\t0\tfirst\n"
      "E\tb\tp\t20\t21\t1\t0\tsecond\textra\tfields\n"
      "E\tb2\tp\t20\t22\ttrue\t0\tsecond-b\n"
      "E\tshort\tp\t1\t2\t0\t0\n"                 // six fields
      "E\t\tp\t1\t2\t0\t0\tno id\n"
      "E\tinf\tp\tinf\t2\t0\t0\tinfinite start\n"
      "E\tnan\tp\t1\tnan\t0\t0\tNaN end\n"
      "E\tword\tp\tabc\t2\t 1\t0\tno number\n"
      "e\tlower\tp\t1\t2\t0\t0\tlower tag\n"
      " E\tblank\tp\t1\t2\t0\t0\tleading blank\n"
      "E\tlast\tp\t40\t41\t0\t0\tno line feed";
  WorkLog log;
  log.currentEntryId = "stale";
  log.idPrefix = "keep";
  log.idCounter = 9;
  // The parse clears the stale current id but keeps the prefix and counter.
  log.Parse(text);
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < log.Size(); ++i) ids.push_back(log.Entry(i).id);
  // Dropped rows: six fields, empty id, infinite start, NaN end, lowercase tag, and leading blank.
  // A start of "abc" reads as 0 and sorts first. b and b2 share start 20 and keep their file
  // order. Extra fields are ignored, and the final row needs no line feed.
  EXPECT_EQ(ids, (std::vector<std::string>{"word", "a", "b", "b2", "c", "last"}));
  EXPECT_EQ(log.Entry(0).start, 0.0);
  EXPECT_FALSE(log.Entry(0).deleted);  // " 1" is not "1"
  // Only the exact field "1" means deleted.
  EXPECT_FALSE(log.Entry(1).deleted);  // "2"
  EXPECT_TRUE(log.Entry(2).deleted);
  EXPECT_FALSE(log.Entry(3).deleted);  // "true"
  EXPECT_EQ(log.Entry(4).comment, "third");  // carriage return dropped
  EXPECT_EQ(log.currentEntryId, "");
  EXPECT_EQ(log.idPrefix, "keep");
  EXPECT_EQ(log.idCounter, 9u);
}

TEST(WorkLogText, RoundTripKeepsEveryFieldToTheMillisecond) {
  WorkLog log;
  log.Add({"k-1-1", "Zoë", 1'750'000'000.1234, 1'750'000'100.9876, "line1\nline2\t\\", false, 1.0005});
  log.Add({"k-1-2", "", -5.0, -4.0, "", true, 0.0});
  WorkLog back;
  back.Parse(log.ToText());
  ASSERT_EQ(back.Size(), 2u);
  EXPECT_EQ(back.Entry(1).person, "Zoë");
  // Times are kept to the millisecond: .1234 becomes .123 and .9876 becomes .988.
  EXPECT_DOUBLE_EQ(back.Entry(1).start, 1'750'000'000.123);
  EXPECT_DOUBLE_EQ(back.Entry(1).end, 1'750'000'100.988);
  EXPECT_EQ(back.Entry(1).comment, "line1\nline2\t\\");
  // The entry starting at -5 sorts first after the parse, so index 0 is the deleted one.
  EXPECT_TRUE(back.Entry(0).deleted);
  // A copied log must write the same text.
  EXPECT_EQ(back.ToText(), WorkLog(back).ToText());
}

}  // namespace

namespace {

// Rows, lines that are no rows, a row cut by its text's end, escapes and carriage returns: a log read in pieces of
// any size (as a host's stream hands it over) is the log read whole.
TEST(WorkLogText, ALogReadInPiecesIsTheLogReadWhole) {
  const std::string text =
      "KORVELIN-LOG\t1\n"
      "E\tlocal-100-1\tAnn\t100.000\t160.500\t0\t160.500\tfirst\\tcomment\n"
      "\n"
      "E\n"
      "Ex\tnot\ta\trow\n"
      "# E\tinside a line\tAnn\t1\t2\t0\t2\t\n"
      "E\tshort\trow\n"
      "E\tlocal-90-2\tBo\r\t90.000\t95.000\t1\t99.000\tcr\\\\lf\r\n"
      "E\tplain id\tZoë\t200.125\t300.250\t0\t301.000\t\n"
      "E\n"
      "E\tlocal-300-3\tAnn\t300.000\t400.000\t0\t400.000\tthe last row has no line feed";
  WorkLog whole;
  whole.Parse(text);
  // Four real rows survive. Blank lines, bare "E", "Ex", the '#' line and short rows are all
  // skipped.
  ASSERT_EQ(whole.Size(), 4u);
  const std::string expected = whole.ToText();
  // Piece sizes 1 to 17 split the text inside rows, escapes and CR LF pairs at every possible
  // offset.
  for (std::size_t step = 1; step <= 17; ++step) {
    korvelin::WorkLogTextReader reader;
    for (std::size_t at = 0; at < text.size(); at += step) reader.Feed(std::string_view(text).substr(at, step));
    WorkLog pieces;
    // Finish also yields the last row, which ends without a line feed.
    pieces.ReplaceEntries(reader.Finish());
    EXPECT_EQ(pieces.ToText(), expected) << "pieces of " << step;
  }
}

// The log keeps the ids the plug-in makes in parts; every other id, however close to that form, comes back as it was.
TEST(WorkLogText, EveryIdComesBackAsItWasAndTheTextSizeIsKnownBeforehand) {
  const std::string ids[] = {"local-1750000000-0",  "local-1750000000-4294967295", "local-1750000000-4294967296",
                             "a-01-2",              "a-1-02",                      "a-0-0",
                             "-5-3",                "5-3",                         "x--3",
                             "pre-fix-9223372036854775807-1", "p-9223372036854775808-1", "local-12-3",
                             "tab\there-1-2",       "back\\slash-7-7",             "local-1-2x",
                             "local-+1-2",          "local-1-",                    "local--1-2",
                             "plain"};
  // Starts far below, near and far above the seconds an id holds, in order (a parsed log is sorted by start).
  WorkLog log;
  std::size_t n = 0;
  for (const std::string& id : ids) {
    // Starts rise by 1e11 from -1e12, so the order after sorting by start matches the array order.
    const double start = -1e12 + static_cast<double>(n++) * 1e11 + 0.25;
    log.Add({id, "P" + std::to_string(n % 11), start, start + 1.0, "c\n" + id, n % 3 == 0, 5.0});
  }
  ASSERT_EQ(log.Size(), std::size(ids));
  for (std::size_t i = 0; i < log.Size(); ++i) {
    EXPECT_EQ(log.Entry(i).id, ids[i]);
    EXPECT_EQ(log.Entry(i).comment, "c\n" + ids[i]);
    EXPECT_EQ(log.Entry(i).person, "P" + std::to_string((i + 1) % 11));
    EXPECT_EQ(log.Find(ids[i]), i) << ids[i];
  }
  // Find compares whole ids, so "a-01-2" is not found under "a-1-2".
  EXPECT_EQ(log.Find("a-1-2"), WorkLog::kNotFound) << "\"a-01-2\" is another id";
  EXPECT_EQ(log.Find(""), WorkLog::kNotFound);
  const std::string text = log.ToText();
  // TextSize must equal the length of ToText, with or without stopping at a NUL.
  EXPECT_EQ(log.TextSize(), text.size());
  EXPECT_EQ(log.TextSize(true), text.size());
  WorkLog back;
  back.Parse(text);
  EXPECT_EQ(back.ToText(), text);

  // The id must survive NaN, infinite and huge start values unchanged.
  for (double start : {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 1e300}) {
    WorkLog odd;
    odd.Add({"local-1750000000-3", "P", start, start, "", false, 0.0});
    EXPECT_EQ(odd.Entry(0).id, "local-1750000000-3") << start;
  }

  // A state's text item ends at a NUL byte: the size up to it is known too.
  log.Add({"nul-1-1", "P", 1.0, 2.0, std::string("before\0after", 12), false, 2.0});
  const std::string withNul = log.ToText();
  EXPECT_EQ(log.TextSize(), withNul.size());
  // With the flag set, TextSize counts only up to the first NUL byte of the text.
  EXPECT_EQ(log.TextSize(true), withNul.find('\0'));
}

// Comments edited again and again leave old texts behind until the log tidies them away: no entry changes with it.
TEST(WorkLogText, CommentsEditedManyTimesKeepEveryEntry) {
  WorkLog log;
  for (int i = 0; i < 300; ++i) {
    log.Add({"local-" + std::to_string(1000 + i) + "-" + std::to_string(i), i % 2 ? "Ann" : "Bo", 1000.0 + i,
             1000.5 + i, "", false, 0.0});
  }
  const std::string before = log.ToText();
  std::vector<std::string> comments(300);
  for (int round = 0; round < 20; ++round) {
    // Every seventh entry gets a new comment of 600 or more bytes in each of the 20 rounds.
    for (int i = 0; i < 300; i += 7) {
      comments[static_cast<std::size_t>(i)] = std::string(static_cast<std::size_t>(600 + round), static_cast<char>('a' + round));
      ASSERT_TRUE(log.SetComment("local-" + std::to_string(1000 + i) + "-" + std::to_string(i),
                                 comments[static_cast<std::size_t>(i)], 7.0));
    }
  }
  // This bounds the memory of the log's store after all the rewrites.
  EXPECT_LT(log.Store().MemoryBytes(), 2'000'000u) << "old comments are given back";
  ASSERT_EQ(log.Size(), 300u);
  for (std::size_t i = 0; i < 300; ++i) {
    const korvelin::WorkLogEntry e = log.Entry(i);
    EXPECT_EQ(e.id, "local-" + std::to_string(1000 + i) + "-" + std::to_string(i));
    EXPECT_EQ(e.person, i % 2 ? "Ann" : "Bo");
    EXPECT_EQ(e.comment, comments[i]);
    // Only the edited entries carry the 7.0 stamp passed to SetComment. All other entries keep 0.
    EXPECT_EQ(e.modified, comments[i].empty() ? 0.0 : 7.0);
  }
}

}  // namespace
