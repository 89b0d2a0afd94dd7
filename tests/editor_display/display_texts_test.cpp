// The display's values and text rules: which words show in which state, the budget arithmetic and the countdown.
#include <gtest/gtest.h>

#include <string>

#include "editor/display_drawing.h"
#include "editor/palette.h"
#include "language/language_setting.h"

namespace {

using korvelin::DisplayModel;
using korvelin::DisplayStatus;

// Fixture that switches the language setting to English for each test and puts the earlier value
// back on teardown, so the English strings below hold whatever another test left behind, and later
// tests find the setting as it was.
class DisplayTexts : public ::testing::Test {
 protected:
  // exchange stores English and hands back the language that was set before, which saved_ keeps
  // until the destructor.
  DisplayTexts() : saved_(korvelin::LanguageSetting().exchange(korvelin::kLanguageEnglish)) {}
  ~DisplayTexts() override { korvelin::LanguageSetting().store(saved_); }

 private:
  int saved_;
};

// Sets only the three time fields; every other field keeps its creation value, such as hourlyRate
// 50 and running true, as the first test checks.
DisplayModel Budget(double total, double budget, bool countdown) {
  DisplayModel m;
  m.totalSeconds = total;
  m.budgetSeconds = budget;
  m.countdown = countdown;
  return m;
}

TEST_F(DisplayTexts, CreationValuesAreWhatTheFirstDrawShows) {
  const DisplayModel m;
  // Fields are compared before any setter runs, so each expected value here is the model's
  // default.
  EXPECT_EQ(m.versionText, "v1.3.0");  // the product's version, also without a plug-in
  EXPECT_EQ(m.status, static_cast<int>(DisplayStatus::Waiting));
  EXPECT_TRUE(m.running);
  EXPECT_FALSE(m.countsContinuously);
  EXPECT_EQ(m.hourlyRate, 50.0);
  EXPECT_EQ(m.idleMinutes, 5);
  EXPECT_TRUE(m.nameFromDaw);
  EXPECT_FALSE(m.compact);
  EXPECT_EQ(korvelin::StatusLineText(m), "AUTO-PAUSE AFTER 5 MIN");
  EXPECT_EQ(korvelin::ModeLabel(m).text, "AUTO TRACKING");
  EXPECT_EQ(korvelin::StatusWordLook(m.status).text, std::string("WAITING"));
}

// Clock value, caption and colour through the budget states.
TEST_F(DisplayTexts, ClockCountsDownRoundingUpAndShowsTheOvertime) {
  struct Case {
    const char* what;
    double total, budget;
    bool countdown;
    double clock;
    const char* caption;
    bool red;
  };
  // Worked rows: 3599.2 of 3600 leaves 0.8 s, shown as 1 because the remainder rounds up; 3610 of
  // 3600 shows the 10 s of overtime in red; a budget of -10 acts as no budget.
  const Case cases[] = {
      {"no budget, countdown on", 5000, 0, true, 5000, "PROJECT TIME", false},
      {"negative budget is none", 5000, -10, true, 5000, "PROJECT TIME", false},
      {"budget, countdown off", 5000, 3600, false, 5000, "PROJECT TIME", false},
      {"1 s left rounded up", 3599.2, 3600, true, 1, "TIME LEFT", false},
      {"exactly used up", 3600, 3600, true, 0, "TIME LEFT", false},
      {"half a second left", 1799.5, 1800, true, 1, "TIME LEFT", false},
      {"10 s over", 3610, 3600, true, 10, "OVER BUDGET", true},
      {"1 s over", 1801, 1800, true, 1, "OVER BUDGET", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisplayModel m = Budget(c.total, c.budget, c.countdown);
    EXPECT_DOUBLE_EQ(korvelin::ClockSeconds(m), c.clock);
    const korvelin::ColoredText caption = korvelin::ClockCaption(m);
    EXPECT_EQ(caption.text, c.caption);
    EXPECT_EQ(caption.color, c.red ? korvelin::kColorRed : korvelin::kColorTextMuted);
    EXPECT_EQ(korvelin::ClockColor(m), c.red ? korvelin::kColorRed : korvelin::kColorAmber);
    // The same model, stopped: the clock keeps its red or amber but at alpha 170.
    m.running = false;
    EXPECT_EQ(korvelin::ClockColor(m), vg::WithAlpha(c.red ? korvelin::kColorRed : korvelin::kColorAmber, 170));
  }
}

TEST_F(DisplayTexts, BudgetLineFollowsTheFirstRuleThatApplies) {
  struct Case {
    const char* what;
    double total, budget, moneyBudget, rate;
    bool countdown, earnings;
    const char* text;
  };
  // Money rows at 50 per hour: 27360 s is 7.6 h, so 380 spent and 120.00 of 500.00 left; 39600 s
  // is 11 h, so 550 spent and 50.00 over. Time left is cut down, not rounded up: 36000 - 30600.7 =
  // 5399.3 s shows 01:29:59, and 3599.2 s worked shows 00:59:59.
  const Case cases[] = {
      {"no budget", 100, 0, 0, 50, true, true, ""},
      {"time left (rule c)", 30600, 36000, 0, 50, false, false, "BUDGET LEFT  01:30:00"},
      {"time left not rounded", 30600.7, 36000, 0, 50, false, false, "BUDGET LEFT  01:29:59"},
      {"overtime (rule c)", 36760, 36000, 0, 50, false, false, "BUDGET EXCEEDED  +00:12:40"},
      {"countdown (rule b)", 7200, 36000, 0, 50, true, true, "WORKED  02:00:00  OF 10:00:00"},
      {"countdown, 1 s left", 3599.2, 3600, 0, 50, true, false, "WORKED  00:59:59  OF 01:00:00"},
      {"money budget, earnings hidden (rule b)", 7200, 36000, 500, 50, false, false, "WORKED  02:00:00  OF 10:00:00"},
      {"money left (rule a)", 27360, 36000, 500, 50, false, true, "BUDGET LEFT  120.00 \xE2\x82\xAC  OF 500.00 \xE2\x82\xAC"},
      {"money over (rule a)", 39600, 36000, 500, 50, true, true,
       "BUDGET EXCEEDED  +50.00 \xE2\x82\xAC  OF 500.00 \xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisplayModel m = Budget(c.total, c.budget, c.countdown);
    m.moneyBudget = c.moneyBudget;
    m.hourlyRate = c.rate;
    m.earningsVisible = c.earnings;
    EXPECT_EQ(korvelin::BudgetLineText(m), c.text);
  }
}

// A total of 0 means nothing is spent yet, so the amount left equals the whole 500. Currency 1
// puts its sign before the amount, and currency 3 puts its code after it.
TEST_F(DisplayTexts, BudgetLineUsesTheCurrencyOfTheModel) {
  DisplayModel m = Budget(0, 36000, false);
  m.moneyBudget = 500;
  m.hourlyRate = 50;
  m.earningsVisible = true;
  m.currency = 1;
  EXPECT_EQ(korvelin::BudgetLineText(m), "BUDGET LEFT  $500.00  OF $500.00");
  m.currency = 3;
  EXPECT_EQ(korvelin::BudgetLineText(m), "BUDGET LEFT  500.00 CHF  OF 500.00 CHF");
}

TEST_F(DisplayTexts, BudgetLineTurnsAmberInTheLastTenthAndRedWhenOver) {
  struct Case {
    double total;
    vg::Color color;
  };
  // With a 3600 s budget the last tenth starts after 3240 s: 3240 is still dim, 3240.5 is amber,
  // 3600 itself is amber because it is not yet over, and 3600.5 is red.
  const Case cases[] = {{0, korvelin::kColorTextDim},    {3240, korvelin::kColorTextDim},
                        {3240.5, korvelin::kColorAmber}, {3600, korvelin::kColorAmber},
                        {3600.5, korvelin::kColorRed},   {9000, korvelin::kColorRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(korvelin::BudgetLineColor(Budget(c.total, 3600, false)), c.color);
  }
}

TEST_F(DisplayTexts, StatusWordAndDots) {
  struct Case {
    int status;
    const char* word;
    vg::Color color;
    bool glow;
    vg::Color compactDot;
  };
  // Statuses outside 0 to 3, here 7 and -1, fall back to the tracking word, colour and glow, but
  // the compact dot shows them dim.
  const Case cases[] = {
      {0, "TRACKING", korvelin::kColorAccent, true, korvelin::kColorAccent},
      {1, "WAITING", korvelin::kColorAmber, false, korvelin::kColorAmber},
      {2, "PAUSED", korvelin::kColorTextDim, false, korvelin::kColorTextDim},
      {3, "OTHER INSTANCE", korvelin::kColorTextDim, false, korvelin::kColorTextDim},
      {7, "TRACKING", korvelin::kColorAccent, true, korvelin::kColorTextDim},
      {-1, "TRACKING", korvelin::kColorAccent, true, korvelin::kColorTextDim},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const korvelin::StatusLook look = korvelin::StatusWordLook(c.status);
    EXPECT_STREQ(look.text, c.word);
    EXPECT_EQ(look.color, c.color);
    EXPECT_EQ(look.glow, c.glow);
    EXPECT_EQ(korvelin::CompactDotColor(c.status), c.compactDot);
  }
}

// With continuous counting the label reads MANUAL MODE. It dims when the timer is stopped or
// another instance counts, while Paused keeps the accent colour.
TEST_F(DisplayTexts, ModeLabelDimsWhenStoppedOrAnotherInstanceCounts) {
  DisplayModel m;
  m.countsContinuously = true;
  m.status = static_cast<int>(DisplayStatus::Tracking);
  EXPECT_EQ(korvelin::ModeLabel(m).text, "MANUAL MODE");
  EXPECT_EQ(korvelin::ModeLabel(m).color, korvelin::kColorAccent);
  m.running = false;
  EXPECT_EQ(korvelin::ModeLabel(m).color, korvelin::kColorTextDim);
  m.running = true;
  m.status = static_cast<int>(DisplayStatus::OtherInstance);
  EXPECT_EQ(korvelin::ModeLabel(m).color, korvelin::kColorTextDim);
  m.status = static_cast<int>(DisplayStatus::Paused);
  EXPECT_EQ(korvelin::ModeLabel(m).color, korvelin::kColorAccent);
}

TEST_F(DisplayTexts, StatusLineHasTheTeamPrefixAndTheCountingMode) {
  DisplayModel m;
  m.countsContinuously = true;
  EXPECT_EQ(korvelin::StatusLineText(m), "COUNTING CONTINUOUSLY");
  m.teamLinked = true;
  EXPECT_EQ(korvelin::StatusLineText(m), "TEAM SYNC ON  |  COUNTING CONTINUOUSLY");
  m.countsContinuously = false;
  m.idleMinutes = 15;
  EXPECT_EQ(korvelin::StatusLineText(m), "TEAM SYNC ON  |  AUTO-PAUSE AFTER 15 MIN");
  // The most negative int is written out in full, which checks that the minutes go through %d
  // without overflow.
  m.idleMinutes = -2147483647 - 1;
  EXPECT_EQ(korvelin::StatusLineText(m), "TEAM SYNC ON  |  AUTO-PAUSE AFTER -2147483648 MIN");

  // The fixture's destructor restores the language, so switching to German here does not reach
  // later tests.
  korvelin::LanguageSetting().store(korvelin::kLanguageGerman);
  m.idleMinutes = 5;
  EXPECT_EQ(korvelin::StatusLineText(m), "TEAM-SYNC AN  |  AUTO-PAUSE NACH 5 MIN");
}

TEST_F(DisplayTexts, FormattedPartsAreCutAtTheirBuffers) {
  // The third argument is the byte limit. %% becomes one %, every %d takes the same value, so
  // "%d%d" gives "11", and a lone trailing % stays as it is.
  EXPECT_EQ(korvelin::FormatIntoBuffer("AFTER %d MIN", 12, 63), "AFTER 12 MIN");
  EXPECT_EQ(korvelin::FormatIntoBuffer("100%% %d", 3, 63), "100% 3");
  EXPECT_EQ(korvelin::FormatIntoBuffer("%d%d", 1, 63), "11");
  EXPECT_EQ(korvelin::FormatIntoBuffer("trailing %", 1, 63), "trailing %");
  const std::string longFormat(80, 'x');
  EXPECT_EQ(korvelin::FormatIntoBuffer(longFormat + "%d", 1, 63), std::string(63, 'x'));

  // A cut never splits a character: the one it would split goes whole.
  struct Case {
    std::string format;
    std::size_t kept;
  };
  // Example: 62 x's followed by é would need bytes 62 and 63, which is 64 bytes in all, so é is
  // dropped whole and 62 bytes remain. In the last row the first é ends exactly at byte 63 and
  // stays, and only the second é is dropped.
  const Case cases[] = {{std::string(62, 'x') + "\xC3\xA9", 62},          // é: 2 bytes from byte 62
                        {std::string(61, 'x') + "\xE2\x82\xAC", 61},      // €: 3 bytes from byte 61
                        {std::string(60, 'x') + "\xF0\x9F\x8E\xB5", 60},  // 🎵: 4 bytes from byte 60
                        {std::string(61, 'x') + "\xC3\xA9\xC3\xA9", 63}};  // ends exactly between two
  for (const Case& c : cases) {
    EXPECT_EQ(korvelin::FormatIntoBuffer(c.format, 0, 63), c.format.substr(0, c.kept)) << c.kept;
  }
}

}  // namespace
