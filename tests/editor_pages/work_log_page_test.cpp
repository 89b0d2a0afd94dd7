// What the work-log page and its export chooser draw where: stripes, row and cell highlights, the strike-through
// of deleted entries, the marks, the scroll thumb and the chooser's hover states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/overlay_pages.h"
#include "page_fixture.h"

namespace {

using korvelin::OverlayHit;
using korvelin::OverlayViewState;
using korvelin::WorkLogEntry;
using pages_test::IsAccent;
using pages_test::IsNeutral;
using pages_test::Near;

std::vector<WorkLogEntry> Rows(int count) {
  std::vector<WorkLogEntry> rows(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    WorkLogEntry& e = rows[static_cast<std::size_t>(i)];
    e.id = std::string("e").append(std::to_string(i));
    e.person = "";  // shows "-", leaving the rest of the PERSON cell empty
    e.start = 1741167000.0 - 86400.0 * i;
    e.end = e.start + 3725.0;
  }
  return rows;
}

int LineTop(int i) {
  return 146 + 26 * i;
}
int LineMiddle(int i) {
  return LineTop(i) + 13;
}  // the pixel row that the middle (top + 13.5) falls in

class WorkLogPage : public pages_test::PageTest {
 protected:
  void Draw(const OverlayViewState& vs) {
    Render([&](vg::Context& c) {
      korvelin::DrawWorkLogPage(c, vs);
      if (vs.exportMenuOpen) korvelin::DrawExportMenu(c, vs);
    });
  }
  // The brightest pixel of line i's cell in a column, over the cell's usual text run.
  vg::Pixel Cell(int line, int column) {
    static const int kLeft[] = {62, 168, 274, 338, 420, 480};
    static const int kRight[] = {150, 180, 320, 384, 462, 600};
    return Brightest(kLeft[column], LineTop(line) + 4, kRight[column], LineTop(line) + 22);
  }
};

TEST_F(WorkLogPage, EmptyLogShowsStripesAndTheHintButNoRowsOrThumb) {
  OverlayViewState vs;
  Draw(vs);
  for (int i = 0; i < korvelin::kLogVisibleRows; ++i) {
    const vg::Pixel p = image.PixelAt(58, LineTop(i) + 2);
    if (i % 2 == 0) {
      EXPECT_TRUE(Near(p, 6, 6, 6, 1)) << "stripe on line " << i;
    } else {
      EXPECT_TRUE(Near(p, 0, 0, 0, 0)) << "no stripe on line " << i;
    }
  }
  EXPECT_TRUE(HasInk(300, 216, 540, 232)) << "the empty-log hint";
  EXPECT_FALSE(HasInk(756, 150, 772, 328)) << "no marks";
  EXPECT_FALSE(HasInk(787, 146, 793, 328)) << "no thumb";
  EXPECT_TRUE(HasInk(440, 346, 560, 362)) << "the total";
}

TEST_F(WorkLogPage, HoveredRowAndCellHighlights) {
  struct Case {
    OverlayHit code;
    int index;
    int column;
  };
  const Case cases[] = {
      {OverlayHit::LogCell, 1, 0},    {OverlayHit::LogCell, 1, 1}, {OverlayHit::LogCell, 1, 2},
      {OverlayHit::LogCell, 1, 3},    {OverlayHit::LogCell, 1, 4}, {OverlayHit::LogCell, 1, 5},
      {OverlayHit::LogDelete, 1, -1},
  };
  for (const Case& c : cases) {
    OverlayViewState vs;
    vs.logRows = Rows(3);
    vs.hoverCode = c.code;
    vs.hoverIndex = c.index;
    vs.hoverColumn = c.column;
    Draw(vs);
    SCOPED_TRACE(std::string("column ").append(std::to_string(c.column)));
    EXPECT_TRUE(Near(image.PixelAt(58, LineTop(1) + 2), 3, 13, 13, 1)) << "row highlight";
    EXPECT_TRUE(Near(image.PixelAt(58, LineTop(2) + 2), 6, 6, 6, 1)) << "the next line keeps its stripe";
    // Only the comment, the one cell a click opens for typing, turns to the accent: none of these does.
    for (int col = 0; col < 5; ++col) {
      EXPECT_TRUE(IsNeutral(Cell(1, col))) << "cell " << col;
    }
    // The empty comment of the hovered row invites one, in the faint colour; the other rows' stay empty.
    if (c.column != 5) {
      EXPECT_TRUE(Near(Cell(1, 5), 88, 91, 97, 12)) << "add comment ...";
    }
    EXPECT_FALSE(HasInk(480, LineTop(0) + 4, 600, LineTop(0) + 22));
    // Only the hovered mark turns red.
    const vg::Pixel bin = Brightest(756, LineTop(1) + 4, 772, LineTop(1) + 22);
    const vg::Pixel otherBin = Brightest(756, LineTop(0) + 4, 772, LineTop(0) + 22);
    EXPECT_EQ(bin.r > bin.g + 80, c.code == OverlayHit::LogDelete);
    EXPECT_TRUE(IsNeutral(otherBin));
  }
  // A written comment under the mouse turns to the accent.
  OverlayViewState vs;
  vs.logRows = Rows(3);
  vs.logRows[1].comment = "vocals";
  vs.hoverCode = OverlayHit::LogCell;
  vs.hoverIndex = 1;
  vs.hoverColumn = 5;
  Draw(vs);
  EXPECT_TRUE(IsAccent(Cell(1, 5)));
}

TEST_F(WorkLogPage, OtherHoverCodesHighlightNoRow) {
  for (OverlayHit code : {OverlayHit::ExportItem, OverlayHit::LogAdd, OverlayHit::None}) {
    OverlayViewState vs;
    vs.logRows = Rows(3);
    vs.hoverCode = code;
    vs.hoverIndex = 1;
    vs.hoverColumn = 2;
    Draw(vs);
    EXPECT_TRUE(Near(image.PixelAt(58, LineTop(1) + 2), 0, 0, 0, 0));
    EXPECT_FALSE(IsAccent(Cell(1, 2)));
  }
}

TEST_F(WorkLogPage, DeletedRowIsStruckFromDateToDurationAndOffersRestore) {
  OverlayViewState vs;
  vs.logRows = Rows(2);
  vs.logRows[1].deleted = true;
  vs.showDeleted = true;
  Draw(vs);
  const vg::Pixel faint{88, 91, 97, 255};
  EXPECT_TRUE(Near(image.PixelAt(240, LineMiddle(1)), faint.r, faint.g, faint.b, 3)) << "strike-through";
  EXPECT_TRUE(Near(image.PixelAt(461, LineMiddle(1)), faint.r, faint.g, faint.b, 3)) << "reaches the duration";
  EXPECT_TRUE(Near(image.PixelAt(470, LineMiddle(1)), 0, 0, 0, 0)) << "stops before the comment";
  EXPECT_TRUE(Near(image.PixelAt(240, LineMiddle(0)), 6, 6, 6, 1)) << "a live row is not struck";
  // The deleted row's texts are faint, the live row's are not.
  EXPECT_TRUE(Near(Cell(1, 2), faint.r, faint.g, faint.b, 12));
  EXPECT_GT(Cell(0, 2).r, 180);
  // The restore mark's arrow head reaches left of the bin.
  EXPECT_TRUE(HasInk(755, LineMiddle(1) - 6, 758, LineMiddle(1) - 1));
  EXPECT_FALSE(HasInk(755, LineMiddle(0) - 6, 757, LineMiddle(0) - 1));
}

TEST_F(WorkLogPage, RowsFollowTheScroll) {
  OverlayViewState vs;
  vs.logRows = Rows(10);
  vs.logRows[4].deleted = true;  // listed because showDeleted; struck on the line it lands on
  vs.showDeleted = true;
  vs.logScroll = 3;
  Draw(vs);
  EXPECT_TRUE(Near(image.PixelAt(240, LineMiddle(1)), 88, 91, 97, 3)) << "row 4 on line 1";
  for (int i = 0; i < korvelin::kLogVisibleRows; ++i) {
    if (i != 1) {
      EXPECT_FALSE(Near(image.PixelAt(240, LineMiddle(i)), 88, 91, 97, 3)) << "line " << i;
    }
  }
  // Thumb for 10 rows: height 127.4, at scroll 3 of 3 at the bottom.
  const korvelin::Box thumb = korvelin::LogScrollThumb(10, 3);
  EXPECT_NEAR(thumb.y + thumb.h, 328.0f, 1e-3);
  EXPECT_TRUE(Near(image.PixelAt(790, 260), 75, 77, 80, 2)) << "thumb";
  EXPECT_TRUE(Near(image.PixelAt(790, 190), 0, 0, 0, 0)) << "no track above the thumb";
}

TEST_F(WorkLogPage, SevenRowsHaveNoThumbEightHave) {
  OverlayViewState vs;
  vs.logRows = Rows(7);
  Draw(vs);
  EXPECT_FALSE(HasInk(787, 146, 793, 328));
  vs.logRows = Rows(8);
  vs.logScroll = 1;
  Draw(vs);
  EXPECT_TRUE(Near(image.PixelAt(790, 167), 0, 0, 0, 0)) << "above the thumb's top 168.75";
  EXPECT_TRUE(Near(image.PixelAt(790, 170), 75, 77, 80, 2));
  EXPECT_TRUE(Near(image.PixelAt(790, 250), 75, 77, 80, 2));
}

TEST_F(WorkLogPage, StatusLineOnlyWithAStatus) {
  OverlayViewState vs;
  Draw(vs);
  EXPECT_FALSE(HasInk(300, 329, 700, 338));
  vs.statusText = "UNLINKED - THE SONG STAYS IN THE TABLE";
  Draw(vs);
  EXPECT_TRUE(IsAccent(Brightest(300, 328, 700, 339)));
}

TEST_F(WorkLogPage, ExportButtonLooksHoveredWhileTheChooserIsOpen) {
  OverlayViewState vs;
  Draw(vs);
  EXPECT_FALSE(IsAccent(Brightest(670, 346, 770, 362)));
  vs.exportMenuOpen = true;
  Draw(vs);
  EXPECT_TRUE(IsAccent(Brightest(670, 346, 770, 362)));
}

TEST_F(WorkLogPage, ChooserHoverStates) {
  const int g1 = 170 + 40;  // item 1, CSV
  OverlayViewState vs;
  vs.logRows = Rows(3);
  vs.exportMenuOpen = true;
  vs.hoverCode = OverlayHit::ExportItemAlt;
  vs.hoverIndex = 1;
  Draw(vs);
  EXPECT_TRUE(Near(image.PixelAt(737, g1 + 9), 14, 60, 66, 2)) << "box behind the icon";
  EXPECT_TRUE(Near(image.PixelAt(480, g1 + 6), 44, 46, 50, 2)) << "item highlight";
  EXPECT_TRUE(IsNeutral(Brightest(488, g1 + 10, 520, g1 + 28))) << "title stays in the text colour";
  EXPECT_TRUE(IsAccent(Brightest(744, g1 + 11, 762, g1 + 30))) << "icon in the accent";
  EXPECT_TRUE(Near(image.PixelAt(737, 170 + 9), 30, 32, 36, 2)) << "other items' right parts plain";

  vs.hoverCode = OverlayHit::ExportItem;
  vs.hoverIndex = 0;
  Draw(vs);
  EXPECT_TRUE(IsAccent(Brightest(488, 180, 540, 198))) << "left hover turns the title accent";
  EXPECT_TRUE(Near(image.PixelAt(737, 170 + 9), 44, 46, 50, 2)) << "no box behind the icon";
  EXPECT_TRUE(IsNeutral(Brightest(488, g1 + 10, 520, g1 + 28)));
}

}  // namespace
