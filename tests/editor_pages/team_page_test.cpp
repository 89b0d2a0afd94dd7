// What the team page draws: the link state, the highlighted person, the seven-line limit and the shortening.
#include <gtest/gtest.h>

#include "editor/overlay_pages.h"
#include "page_fixture.h"

namespace {

using korvelin::OverlayHit;
using korvelin::OverlayViewState;
using pages_test::IsAccent;
using pages_test::IsNeutral;
using pages_test::Near;

// The pixel row at the middle of person line k: 168 plus 28 per line, so the seventh line (k = 6)
// is at 336.
int PersonLine(int k) {
  return 168 + 28 * k;
}

class TeamPage : public pages_test::PageTest {
 protected:
  void Draw(const OverlayViewState& vs) {
    Render([&](vg::Context& c) { korvelin::DrawTeamPage(c, vs); });
  }
};

// With teamFileText empty, the page shows the not-linked text and a disabled UNLINK in the faint
// grey near 88,91,97, with a dim button outline. Any file text turns on the link dot and enables
// UNLINK.
TEST_F(TeamPage, LinkedAndNotLinked) {
  OverlayViewState vs;
  Draw(vs);
  EXPECT_FALSE(IsAccent(image.PixelAt(392, 238))) << "no link dot";
  EXPECT_TRUE(Near(Brightest(71, 230, 300, 246), 88, 91, 97, 12)) << "Not linked - working alone";
  EXPECT_TRUE(Near(Brightest(310, 276, 390, 290), 88, 91, 97, 12)) << "UNLINK disabled";
  EXPECT_TRUE(Near(image.PixelAt(349, 268), 50, 52, 56, 12)) << "dim outline";
  EXPECT_TRUE(HasInk(458, 160, 600, 176)) << "No work logged yet.";

  vs.teamFileText = "log.txt  (Team)";
  Draw(vs);
  EXPECT_TRUE(Near(image.PixelAt(392, 238), 62, 232, 242, 2)) << "link dot";
  EXPECT_TRUE(IsNeutral(Brightest(71, 230, 180, 246)));
  EXPECT_TRUE(IsNeutral(Brightest(310, 276, 390, 290)));
  // A red channel above 180 tells the enabled button text from the faint grey's 88.
  EXPECT_GT(Brightest(310, 276, 390, 290).r, 180) << "UNLINK enabled";
}

// With no name, the placeholder is faint and the outline column at x 300 is a dark neutral (red at
// most 70). Hovering TeamName turns the outline to the accent, and once a name is set its text is
// bright.
TEST_F(TeamPage, NameFieldPlaceholderAndHover) {
  OverlayViewState vs;
  Draw(vs);
  EXPECT_TRUE(Near(Brightest(210, 158, 300, 174), 88, 91, 97, 12)) << "click to enter";
  const vg::Pixel outline = Brightest(300, 147, 301, 153);
  EXPECT_TRUE(IsNeutral(outline)) << "plain outline";
  EXPECT_LE(outline.r, 70);
  vs.hoverCode = OverlayHit::TeamName;
  vs.personName = "Mara";
  Draw(vs);
  EXPECT_TRUE(IsAccent(Brightest(300, 147, 301, 153))) << "accent outline";
  EXPECT_GT(Brightest(210, 158, 300, 174).r, 180);
}

TEST_F(TeamPage, PersonListHighlightsTheCurrentPersonAndStopsAtSeven) {
  OverlayViewState vs;
  vs.personName = "";
  for (const char* name : {"", "Alex", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"}) {
    vs.timePerPerson.push_back({name, 3725.0});
  }
  Draw(vs);
  EXPECT_TRUE(IsAccent(Brightest(458, PersonLine(0) - 8, 560, PersonLine(0) + 8))) << "(no name) is the person";
  EXPECT_TRUE(IsNeutral(Brightest(458, PersonLine(1) - 8, 560, PersonLine(1) + 8)));
  EXPECT_TRUE(HasInk(458, PersonLine(6) - 8, 560, PersonLine(6) + 8)) << "seventh line at 336";
  EXPECT_FALSE(HasInk(458, PersonLine(7) - 8, 780, PersonLine(7) + 8)) << "no eighth line";
  // Times end at the right edge x 770.
  const int right = RightmostInk(700, PersonLine(0) - 8, 800, PersonLine(0) + 8);
  EXPECT_GE(right, 764);
  EXPECT_LE(right, 770);

  vs.personName = "Bo";
  Draw(vs);
  EXPECT_TRUE(IsNeutral(Brightest(458, PersonLine(0) - 8, 560, PersonLine(0) + 8)));
  EXPECT_TRUE(IsAccent(Brightest(458, PersonLine(2) - 8, 560, PersonLine(2) + 8)));
}

TEST_F(TeamPage, LongTextsAreShortened) {
  const std::string longName = "Jonathan Alexander Wellington-Smythe of Somewhere Far";
  OverlayViewState vs;
  vs.personName = longName;
  vs.timePerPerson = {{longName, 60.0}};
  vs.teamFileText = std::string(80, 'x') + "  (folder)";
  Draw(vs);
  // Each text is cut to its width, and the cut text still nearly fills it.
  const int list = RightmostInk(458, PersonLine(0) - 8, 700, PersonLine(0) + 8);
  EXPECT_LE(list, 458 + 190);
  EXPECT_GE(list, 458 + 160);
  // The floor of 200 skips the name field's fill and counts only its text.
  const int field = RightmostInk(210, 156, 397, 176, 200);
  EXPECT_LE(field, 210 + 180);
  EXPECT_GE(field, 210 + 150);
  // The file text is cut to end 290 to 330 px right of x 71, inside the left half.
  const int file = RightmostInk(71, 230, 387, 246);
  EXPECT_LE(file, 71 + 330);
  EXPECT_GE(file, 71 + 290);
}

}  // namespace
