// What the album page draws: the two left halves, the song list window with its range, the current song and the
// total only when there are songs.
#include <gtest/gtest.h>

#include <string>

#include "editor/overlay_pages.h"
#include "page_fixture.h"

namespace {

using korvelin::OverlayHit;
using korvelin::OverlayViewState;
using pages_test::IsAccent;
using pages_test::IsNeutral;
using pages_test::Near;

int SongLine(int j) {
  return 168 + 26 * j;
}

// Song i lasts 600·(i + 1) seconds and none is marked current. The album name is set even for zero
// songs, so Linked(0) draws as linked with an empty list.
OverlayViewState Linked(int songs) {
  OverlayViewState vs;
  vs.albumName = "Artist - Album";
  vs.albumLocation = "/home/mara/Albums";
  vs.songTitle = "Night Drive";
  for (int i = 0; i < songs; ++i)
    vs.albumRows.push_back({std::string("Song ").append(std::to_string(i + 1)), 600.0 * (i + 1), false});
  // The total is set directly rather than summed from the rows, and the page draws it as given.
  vs.albumTotalSeconds = 36000.0;
  return vs;
}

// Each Draw clears the image and renders the whole page again, so a test can change the view state
// and draw once more.
class AlbumPage : public pages_test::PageTest {
 protected:
  void Draw(const OverlayViewState& vs) {
    Render([&](vg::Context& c) { korvelin::DrawAlbumPage(c, vs); });
  }
};

// A default view state has no album name and no remembered album.
TEST_F(AlbumPage, NotLinked) {
  OverlayViewState vs;
  Draw(vs);
  EXPECT_FALSE(IsAccent(image.PixelAt(392, 166))) << "no link dot";
  EXPECT_TRUE(HasInk(80, 276, 160, 290)) << "NEW ...";
  EXPECT_FALSE(HasInk(66, 300, 402, 334)) << "no ADD TO without a remembered table";
  EXPECT_TRUE(HasInk(458, 162, 470, 174)) << "the dash";
  EXPECT_FALSE(HasInk(458, 330, 780, 360)) << "no separator or TOTAL";

  // Only the remembered album name changes; with it, ADD TO turns to the accent.
  vs.rememberedAlbumName = "Demo Album";
  Draw(vs);
  EXPECT_TRUE(IsAccent(Brightest(233, 301, 234, 307))) << "ADD TO is active";
}

TEST_F(AlbumPage, LinkedWithoutSongs) {
  OverlayViewState vs = Linked(0);
  Draw(vs);
  EXPECT_TRUE(Near(image.PixelAt(392, 166), 62, 232, 242, 2)) << "link dot";
  EXPECT_TRUE(HasInk(458, 160, 560, 176)) << "No songs yet.";
  EXPECT_FALSE(HasInk(458, 330, 780, 360)) << "no separator or TOTAL";
  // A one-pixel column through the left edge of the title field's outline: neutral at rest, accent
  // once hoverCode is SongTitle.
  EXPECT_TRUE(IsNeutral(Brightest(236, 229, 237, 235))) << "title field outline";
  vs.hoverCode = OverlayHit::SongTitle;
  Draw(vs);
  EXPECT_TRUE(IsAccent(Brightest(236, 229, 237, 235)));
}

// Six rows fill the list window exactly, so no range text is drawn.
TEST_F(AlbumPage, SixSongsFitWithoutRange) {
  OverlayViewState vs = Linked(6);
  vs.albumRows[2].current = true;
  Draw(vs);
  for (int j = 0; j < 6; ++j) {
    const vg::Pixel title = Brightest(458, SongLine(j) - 8, 520, SongLine(j) + 8);
    // Only the row marked current is drawn in the accent; every other row is neutral.
    EXPECT_EQ(IsAccent(title), j == 2) << "song " << j;
    if (j != 2) {
      EXPECT_TRUE(IsNeutral(title)) << "song " << j;
    }
  }
  EXPECT_FALSE(HasInk(700, 311, 780, 322)) << "no range";
  EXPECT_TRUE(HasInk(458, 344, 520, 357)) << "TOTAL";
  // The total is right-aligned and ends near x 770.
  const int right = RightmostInk(700, 340, 800, 362);
  EXPECT_GE(right, 764);
  EXPECT_LE(right, 770);
}

TEST_F(AlbumPage, FourteenSongsScrolledPastTheEndShowTheLastSix) {
  OverlayViewState vs = Linked(14);
  vs.albumRows[8].current = true;  // the ninth song lands on the first line
  vs.albumScroll = 20;
  Draw(vs);
  EXPECT_TRUE(IsAccent(Brightest(458, SongLine(0) - 8, 520, SongLine(0) + 8)));
  EXPECT_TRUE(HasInk(458, SongLine(5) - 8, 520, SongLine(5) + 8));
  EXPECT_TRUE(HasInk(720, 311, 780, 322)) << "range 9-14 / 14";
}

// 60 W's are wider than either text's room, so the list title must end 180 to 220 px right of x
// 458 and the field text 270 to 310 px right of x 81.
TEST_F(AlbumPage, LongTitlesAreShortened) {
  OverlayViewState vs = Linked(1);
  vs.albumRows[0].title = std::string(60, 'W');
  vs.songTitle = std::string(60, 'W');
  Draw(vs);
  const int list = RightmostInk(458, SongLine(0) - 8, 740, SongLine(0) + 8);
  EXPECT_LE(list, 458 + 220);
  EXPECT_GE(list, 458 + 180);
  // The floor of 200 ignores the field's fill and counts only bright text.
  const int field = RightmostInk(81, 240, 398, 256, 200);
  EXPECT_LE(field, 81 + 310);
  EXPECT_GE(field, 81 + 270);
}

}  // namespace
