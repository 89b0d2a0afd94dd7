// The work-log page: column headings, seven striped lines of entries with their marks, the scroll thumb, the
// buttons, the total and the status line.
#include <algorithm>
#include <string>

#include "editor/overlay_pages.h"
#include "editor/palette.h"
#include "editor/primitives.h"
#include "korvelin/formatting.h"
#include "language/translate.h"
#include "page_text.h"
#include "vg/context.h"

namespace korvelin {

namespace {

// Ellipsis widths per column. The DURATION cell is right-aligned at its x, so its 100 counts
// leftward. COMMENT runs from 480 to 734, short of the mark at kLogMarkLeft (750).
constexpr float kCellWidth[kLogColumnCount] = {100.0f, 98.0f, 58.0f, 58.0f, 100.0f, 254.0f};
constexpr vg::Color kDeleteHover = vg::Rgb(255, 120, 100);

// DURATION uses alignment code 2, as its cells are right-aligned, so heading and values share the
// right edge at 462.
void DrawHeadings(vg::Context& vg) {
  static const char* const kHeadings[kLogColumnCount] = {"DATE", "PERSON", "START", "END", "DURATION", "COMMENT"};
  pages::SairaFill(vg, 13.5f, kColorTextDim);
  for (int c = 0; c < kLogColumnCount; ++c) {
    DrawSpacedText(vg, kLogColumnX[c], 132.0f, Translate(kHeadings[c]), 2.0f, c == 4 ? 2 : 0);
  }
}

// Draws a lid, a handle and a tapering body around x 764, inside the mark area that the hit test
// assigns to LogDelete.
void DrawBin(vg::Context& vg, float y, bool hovered) {
  vg.StrokeColor(hovered ? kDeleteHover : kColorTextDim);
  vg.StrokeWidth(1.5f);
  vg.BeginPath();
  vg.MoveTo(758.0f, y - 4.0f);
  vg.LineTo(770.0f, y - 4.0f);
  vg.MoveTo(762.0f, y - 6.5f);
  vg.LineTo(766.0f, y - 6.5f);
  vg.Stroke();
  vg.BeginPath();
  vg.MoveTo(759.5f, y - 3.0f);
  vg.LineTo(760.5f, y + 6.0f);
  vg.LineTo(767.5f, y + 6.0f);
  vg.LineTo(768.5f, y - 3.0f);
  vg.Stroke();
}

// Draws an arc with a small arrowhead at its start, in the same mark area as the bin.
void DrawRestore(vg::Context& vg, float y, bool hovered) {
  vg.StrokeColor(hovered ? kColorAccent : kColorTextDim);
  vg.StrokeWidth(1.6f);
  vg.BeginPath();
  vg.Arc(764.0f, y + 1.0f, 6.0f, -2.6f, 2.0f, vg::Direction::kClockwise);
  vg.Stroke();
  vg.BeginPath();
  vg.MoveTo(755.5f, y - 5.0f);
  vg.LineTo(759.0f, y - 2.0f);
  vg.LineTo(762.0f, y - 6.0f);
  vg.Stroke();
}

// r is the absolute entry index (logScroll + line), the same kind of index the hit test puts in
// hoverIndex, so hover follows the entry while scrolling. A hovered row with an empty comment
// shows a placeholder in the comment cell. Deleted rows are faint and struck through from DATE to
// the right edge of DURATION, and they get the restore mark instead of the bin.
void DrawRow(vg::Context& vg, const OverlayViewState& vs, const WorkLogEntry& e, int r, float top) {
  const float y = top + 13.5f;
  const bool hovered =
      (vs.hoverCode == OverlayHit::LogCell || vs.hoverCode == OverlayHit::LogDelete) && vs.hoverIndex == r;
  if (hovered) {
    vg.BeginPath();
    vg.Rect(kLogTableLeft, top, kLogTableWidth, kLogRowHeight);
    vg.FillColor(vg::WithAlpha(kColorAccent, 14));
    vg.Fill();
  }
  const vg::Color rowColor = e.deleted ? kColorTextFaint : kColorText;
  for (int c = 0; c < kLogColumnCount; ++c) {
    if (c == 5 && hovered && e.comment.empty()) {
      vg.FontSize(16.5f);
      vg.FillColor(kColorTextFaint);
      pages::TextLeft(vg, kLogColumnX[c], y, Translate("add comment ..."));
      continue;
    }
    // Only the cell a click opens for typing turns to the accent.
    const bool accent =
        hovered && vs.hoverCode == OverlayHit::LogCell && vs.hoverColumn == c && c == kLogCommentColumn;
    vg.FontSize(17.0f);
    vg.FillColor(accent ? kColorAccent : rowColor);
    // Alignment is set on every cell because DURATION is right-aligned while the others are
    // left-aligned.
    vg.TextAlign((c == 4 ? vg::kAlignRight : vg::kAlignLeft) | vg::kAlignMiddle);
    vg.Text(kLogColumnX[c], y, EllipsizeToWidth(vg, LogCellText(e, c, vs.dateFormat), kCellWidth[c]));
  }
  if (e.deleted) DrawLine(vg, kLogColumnX[0], y, kLogColumnX[4], y, kColorTextFaint, 1.0f);
  const bool markHovered = hovered && vs.hoverCode == OverlayHit::LogDelete;
  if (e.deleted) {
    DrawRestore(vg, y, markHovered);
  } else {
    DrawBin(vg, y, markHovered);
  }
}

}  // namespace

// Format 1 returns the ISO text unchanged, format 2 gives month/day/year, and any other value
// gives day.month.year. The year is everything before the last six characters, so a year wider
// than four digits stays whole. Text shorter than 10 characters is returned as it is.
std::string FormatLogDate(double unixSeconds, int dateFormat) {
  // FormatLocalDate gives "YYYY-MM-DD" (the year possibly wider), already rounded to the whole second.
  const std::string iso = FormatLocalDate(unixSeconds);
  if (dateFormat == 1 || iso.size() < 10) return iso;
  const std::string year = iso.substr(0, iso.size() - 6);
  const std::string month = iso.substr(iso.size() - 5, 2);
  const std::string day = iso.substr(iso.size() - 2, 2);
  if (dateFormat == 2) return month + "/" + day + "/" + year;
  return day + "." + month + "." + year;
}

// Column 1 shows "-" for an empty person. The default branch serves column 5 and any out-of-range
// column with the comment.
std::string LogCellText(const WorkLogEntry& e, int column, int dateFormat) {
  switch (column) {
    case 0:
      return FormatLogDate(e.start, dateFormat);
    case 1:
      return e.person.empty() ? std::string("-") : e.person;
    case 2:
      return FormatLocalTime(e.start);
    case 3:
      return FormatLocalTime(e.end);
    case 4:
      return FormatDuration(EntrySeconds(e));
    default:
      return e.comment;
  }
}

std::string LogTotalText(double seconds) {
  return std::string(Translate("TOTAL")) + "  " + FormatDuration(seconds);
}

// The track is 182 high (7 rows of 26). 1274 / n equals 182 * 7 / n, so the thumb's share of the
// track equals the visible share of the rows, with a minimum of 18. For n = 14: h = 91, and scroll
// 7 gives top 146 + 91 = 237 and bottom 328, the table's bottom. Scroll above n - 7 would push it
// lower.
Box LogScrollThumb(int count, int scroll) {
  if (count <= kLogVisibleRows) return {};
  const float n = static_cast<float>(count);
  const float h = std::max(1274.0f / n, 18.0f);
  const float top = kLogTableTop + (182.0f - h) * static_cast<float>(scroll) / (n - 7.0f);
  return {788.0f, top, 4.0f, h};
}

// Stripes are drawn on even lines whether or not those lines hold entries. The empty message is
// centred at x 421, the middle of the table (56 + 730 / 2). The EXPORT button is shown hovered and
// pressed for as long as its menu is open.
void DrawWorkLogPage(vg::Context& vg, const OverlayViewState& vs) {
  DrawHeadings(vg);

  vg.FontFace("Saira");
  const int count = LogRowCount(vs);
  for (int i = 0; i < kLogVisibleRows; ++i) {
    const float top = kLogTableTop + kLogRowHeight * static_cast<float>(i);
    if (i % 2 == 0) {
      vg.BeginPath();
      vg.Rect(kLogTableLeft, top, kLogTableWidth, kLogRowHeight);
      vg.FillColor(vg::Rgba(255, 255, 255, 6));
      vg.Fill();
    }
    const int r = vs.logScroll + i;
    // Lines past the last entry get no row; r is the absolute index that DrawRow compares with
    // hoverIndex.
    if (const WorkLogEntry* row = LogRowAt(vs, r)) DrawRow(vg, vs, *row, r, top);
  }

  if (count == 0) {
    DrawLabelFit(vg, 421.0f, 224.0f, Translate("No entries yet. Work in your DAW or add an entry manually."), 15.0f,
                 kColorTextFaint, 0.5f, 700.0f, 1, "Saira");
  }

  if (count > kLogVisibleRows) {
    const Box thumb = LogScrollThumb(count, vs.logScroll);
    vg.BeginPath();
    vg.RoundedRect(thumb.x, thumb.y, thumb.w, thumb.h, 2.0f);
    vg.FillColor(vg::Rgba(120, 123, 128, 160));
    vg.Fill();
  }

  DrawButton(vg, kLogAddButton, Translate("+ ADD ENTRY"), vs.hoverCode == OverlayHit::LogAdd, false, true);
  DrawButton(vg, kLogShowDeletedButton, Translate(vs.showDeleted ? "HIDE DELETED" : "SHOW DELETED"),
             vs.hoverCode == OverlayHit::LogShowDeleted, vs.showDeleted, true);
  pages::SairaFill(vg, 15.0f, kColorAmber);
  DrawSpacedText(vg, 500.0f, 354.0f, LogTotalText(vs.totalSeconds), 2.0f, 1);
  DrawButton(vg, kLogExportButton, Translate("EXPORT ..."), vs.hoverCode == OverlayHit::LogExport || vs.exportMenuOpen,
             vs.exportMenuOpen, true);

  if (vs.statusText != nullptr) {
    DrawLabelFit(vg, 500.0f, 333.0f, Translate(vs.statusText), 13.5f, kColorAccent, 1.5f, 560.0f, 1, "Saira");
  }
}

}  // namespace korvelin
