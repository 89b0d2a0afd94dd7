#pragma once
// The overlay's work-log, team and album pages and the work-log page's export chooser. Pure drawing functions over
// the page model that the overlay control has just filled; they keep no state. The geometry constants below are
// shared with the overlay's hit test, so a drawn element and the area that takes its clicks cannot drift apart.
// [main-thread]: inside the overlay control's drawing.

#include <string>

#include "editor/primitives.h"
#include "korvelin/overlay_host.h"

namespace vg {
class Context;
}

namespace korvelin {

// Work-log table: x of the columns DATE, PERSON, START, END, DURATION (right edge) and COMMENT.
inline constexpr int kLogColumnCount = 6;
inline constexpr float kLogColumnX[kLogColumnCount] = {62.0f, 168.0f, 274.0f, 338.0f, 462.0f, 480.0f};
inline constexpr int kLogCommentColumn = 5;  // the one cell a click opens for typing
inline constexpr float kLogTableLeft = 56.0f;
inline constexpr float kLogTableWidth = 730.0f;
inline constexpr float kLogTableTop = 146.0f;
inline constexpr float kLogRowHeight = 26.0f;
inline constexpr int kLogVisibleRows = 7;
inline constexpr float kLogMarkLeft = 750.0f;  // the delete / restore mark at the right end of a row

// Work-log buttons (x, y, w, h).
inline constexpr Box kLogAddButton{60.0f, 340.0f, 128.0f, 28.0f};
inline constexpr Box kLogShowDeletedButton{196.0f, 340.0f, 150.0f, 28.0f};
inline constexpr Box kLogExportButton{654.0f, 340.0f, 128.0f, 28.0f};

// Export chooser: the panel, the item rows and the x beyond which an item's right part (the copy icon) lies.
inline constexpr int kExportItemCount = 4;
inline constexpr Box kExportPanel{470.0f, 168.0f, 312.0f, 164.0f};
inline constexpr float kExportItemTop = 170.0f;
inline constexpr float kExportItemHeight = 40.0f;
inline constexpr float kExportAltLeft = 728.0f;

// Team page: the name field and the buttons.
inline constexpr Box kTeamNameField{200.0f, 150.0f, 200.0f, 30.0f};
inline constexpr Box kTeamCreateButton{66.0f, 268.0f, 108.0f, 28.0f};
inline constexpr Box kTeamJoinButton{182.0f, 268.0f, 108.0f, 28.0f};
inline constexpr Box kTeamUnlinkButton{298.0f, 268.0f, 102.0f, 28.0f};
inline constexpr int kTeamMaxPersons = 7;

// Album page: the title field and the buttons, linked and not linked.
inline constexpr Box kAlbumTitleField{71.0f, 232.0f, 330.0f, 30.0f};
inline constexpr Box kAlbumOpenButton{66.0f, 280.0f, 108.0f, 28.0f};
inline constexpr Box kAlbumCsvButton{182.0f, 280.0f, 108.0f, 28.0f};
inline constexpr Box kAlbumUnlinkButton{298.0f, 280.0f, 102.0f, 28.0f};
inline constexpr Box kAlbumNewButton{66.0f, 268.0f, 108.0f, 28.0f};
inline constexpr Box kAlbumChooseButton{182.0f, 268.0f, 108.0f, 28.0f};
inline constexpr Box kAlbumAddToButton{66.0f, 304.0f, 334.0f, 28.0f};
inline constexpr int kAlbumVisibleRows = 6;

void DrawWorkLogPage(vg::Context& vg, const OverlayViewState& vs);
void DrawExportMenu(vg::Context& vg, const OverlayViewState& vs);
void DrawTeamPage(vg::Context& vg, const OverlayViewState& vs);
void DrawAlbumPage(vg::Context& vg, const OverlayViewState& vs);

// The texts the pages lay out, exposed so their rules can be checked without drawing.
// The DATE cell: the local calendar date of the start rounded to the whole second, laid out by "Date format".
std::string FormatLogDate(double unixSeconds, int dateFormat);
// A work-log cell's text before it is shortened: column 0 DATE .. 5 COMMENT.
std::string LogCellText(const WorkLogEntry& entry, int column, int dateFormat);
// "TOTAL", two blanks and the duration, under the work-log table.
std::string LogTotalText(double seconds);
// The work-log scroll thumb for a number of rows and the first visible row; an empty box (height 0) when all rows
// fit on the seven lines.
Box LogScrollThumb(int count, int scroll);
// The album page's first listed song for a requested scroll and a number of songs.
int FirstAlbumRow(int albumScroll, int count);
// The album page's range text, e.g. "7-12 / 14".
std::string AlbumRangeText(int first, int count);
// The album's total as shown: hours and minutes and " h".
std::string AlbumTotalText(double seconds);

}  // namespace korvelin
