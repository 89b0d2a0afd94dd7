#include <gtest/gtest.h>

#include <clocale>

#include "decimal_comma_locale.h"
#include "korvelin/tab_fields.h"
#include "korvelin/work_log.h"

using korvelin::WorkLog;

namespace {

TEST(TabFields, EscapeAndUnescape) {
  EXPECT_EQ(korvelin::EscapeField("a\\b\tc\nd\r\ne"), "a\\\\b\\tc\\nd\\ne");
  struct Case {
    const char* field;
    const char* text;
  };
  const Case cases[] = {{"\\t", "\t"}, {"\\n", "\n"}, {"\\\\", "\\"}, {"\\x", "x"}, {"\\r", "r"},
                        {"end\\", "end\\"}, {"plain", "plain"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(korvelin::UnescapeField(c.field), c.text) << c.field;
  for (std::string text : {"tab\tnew\nline\\slash", "Grüße \xE2\x82\xAC", "trailing\\"}) {
    EXPECT_EQ(korvelin::UnescapeField(korvelin::EscapeField(text)), text);
  }
  EXPECT_EQ(korvelin::UnescapeField(korvelin::EscapeField("a\r\nb")), "a\nb");
}

TEST(TabFields, SplitKeepsEmptyFields) {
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
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_NE(text.find("1.500\t2.250\t0\t3.125"), std::string::npos) << text;
  ASSERT_EQ(back.Entries().size(), 1u);
  EXPECT_EQ(back.Entries()[0].end, 2.25);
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
  log.Parse(text);
  std::vector<std::string> ids;
  for (const auto& e : log.Entries()) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"word", "a", "b", "b2", "c", "last"}));
  EXPECT_EQ(log.Entries()[0].start, 0.0);
  EXPECT_FALSE(log.Entries()[0].deleted);  // " 1" is not "1"
  EXPECT_FALSE(log.Entries()[1].deleted);  // "2"
  EXPECT_TRUE(log.Entries()[2].deleted);
  EXPECT_FALSE(log.Entries()[3].deleted);  // "true"
  EXPECT_EQ(log.Entries()[4].comment, "third");  // carriage return dropped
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
  ASSERT_EQ(back.Entries().size(), 2u);
  EXPECT_EQ(back.Entries()[1].person, "Zoë");
  EXPECT_DOUBLE_EQ(back.Entries()[1].start, 1'750'000'000.123);
  EXPECT_DOUBLE_EQ(back.Entries()[1].end, 1'750'000'100.988);
  EXPECT_EQ(back.Entries()[1].comment, "line1\nline2\t\\");
  EXPECT_TRUE(back.Entries()[0].deleted);
  EXPECT_EQ(back.ToText(), WorkLog(back).ToText());
}

}  // namespace
