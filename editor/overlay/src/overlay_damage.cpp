// What of the overlay must be drawn again when its page model changes. The changes that come by themselves (the
// counted time in the work-log rows, the total and the time per person) and the hover move redraw the lines and
// elements they touch; any other change redraws the whole overlay.
#include "editor/overlay_control.h"
#include "editor/overlay_frame.h"
#include "editor/overlay_pages.h"
#include "korvelin/formatting.h"

namespace korvelin {

namespace {

constexpr float kEdge = 2.0f;  // antialiasing and button borders beyond an element's box

fw::Rect Around(const Box& b) { return {b.x - kEdge, b.y - kEdge, b.x + b.w + kEdge, b.y + b.h + kEdge}; }

fw::Rect Whole() { return Around(kOverlayCard); }

// Visible line i of the work-log table, the row mark included.
fw::Rect Line(int i) {
  const float top = kLogTableTop + kLogRowHeight * static_cast<float>(i);
  return {kLogTableLeft, top, kLogTableLeft + kLogTableWidth, top + kLogRowHeight};
}

constexpr fw::Rect kLogTable{kLogTableLeft, kLogTableTop, kLogTableLeft + kLogTableWidth,
                             kLogTableTop + kLogRowHeight * kLogVisibleRows};
constexpr fw::Rect kLogThumb{kLogTableLeft + kLogTableWidth, kLogTableTop - kEdge, 796.0f,
                             kLogTableTop + kLogRowHeight * kLogVisibleRows + kEdge};
constexpr fw::Rect kLogTotal{348.0f, 340.0f, 652.0f, 368.0f};  // between the buttons, around "TOTAL  00:00:00"
constexpr fw::Rect kTabStrip{56.0f, kTabTop - 1.0f, 690.0f, kTabBottom + 1.0f};
constexpr fw::Rect kPersonList{440.0f, 150.0f, 792.0f, 352.0f};  // the team page's time per person

// The model without the parts that change by themselves, to see whether anything else changed.
OverlayViewState Settled(const OverlayViewState& vs) {
  OverlayViewState s = vs;
  s.logRows.clear();
  s.logRowsFirst = 0;
  s.logRowCount = 0;
  s.totalSeconds = 0.0;
  s.timePerPerson.clear();
  s.hoverCode = OverlayHit::None;
  s.hoverIndex = -1;
  s.hoverColumn = -1;
  return s;
}

// Where the element under the mouse shows that it is hovered; false when that is not known to be small.
bool HoverArea(const OverlayViewState& vs, std::vector<fw::Rect>& out) {
  switch (vs.hoverCode) {
    case OverlayHit::None:
      return true;
    case OverlayHit::LogCell:
    case OverlayHit::LogDelete: {
      const int line = vs.hoverIndex - vs.logScroll;
      if (line >= 0 && line < kLogVisibleRows) out.push_back(Line(line));
      return true;
    }
    case OverlayHit::Tab:
      out.push_back(kTabStrip);
      return true;
    case OverlayHit::Close:
      out.push_back(Around(kCloseButton));
      return true;
    case OverlayHit::LogAdd:
      out.push_back(Around(kLogAddButton));
      return true;
    case OverlayHit::LogShowDeleted:
      out.push_back(Around(kLogShowDeletedButton));
      return true;
    case OverlayHit::LogExport:
      out.push_back(Around(kLogExportButton));
      return true;
    case OverlayHit::ExportItem:
    case OverlayHit::ExportItemAlt:
      out.push_back(Around(kExportPanel));
      return true;
    default:
      return false;
  }
}

// Whether visible line i of the work-log table looks the same in both models: the counted end moves at every tick,
// its minutes and the duration's seconds less often.
bool SameLine(const OverlayViewState& a, const OverlayViewState& b, int i) {
  const int place = a.logScroll + i;
  const WorkLogEntry* ra = LogRowAt(a, place);
  const WorkLogEntry* rb = LogRowAt(b, place);
  if (ra == nullptr || rb == nullptr) return ra == rb;
  if (*ra == *rb) return true;
  if (ra->deleted != rb->deleted) return false;
  for (int c = 0; c < kLogColumnCount; ++c) {
    if (LogCellText(*ra, c, a.dateFormat) != LogCellText(*rb, c, b.dateFormat)) return false;
  }
  return true;
}

bool SamePersons(const OverlayViewState& a, const OverlayViewState& b) {
  if (a.timePerPerson.size() != b.timePerPerson.size()) return false;
  for (std::size_t k = 0; k < a.timePerPerson.size() && k < kTeamMaxPersons; ++k) {
    const PersonSeconds& pa = a.timePerPerson[k];
    const PersonSeconds& pb = b.timePerPerson[k];
    if (pa.name != pb.name || FormatDuration(pa.seconds) != FormatDuration(pb.seconds)) return false;
  }
  return true;
}

}  // namespace

std::vector<fw::Rect> OverlayDamage(const OverlayViewState& drawn, const OverlayViewState& next) {
  if (!(Settled(drawn) == Settled(next))) return {Whole()};
  std::vector<fw::Rect> areas;
  if (drawn.hoverCode != next.hoverCode || drawn.hoverIndex != next.hoverIndex ||
      drawn.hoverColumn != next.hoverColumn) {
    if (!HoverArea(drawn, areas) || !HoverArea(next, areas)) return {Whole()};
  }
  switch (next.page) {
    case OverlayPage::WorkLog: {
      const int before = LogRowCount(drawn);
      const int after = LogRowCount(next);
      if ((before == 0) != (after == 0)) {
        areas.push_back(kLogTable);  // the note of an empty list
      } else {
        for (int i = 0; i < kLogVisibleRows; ++i) {
          if (!SameLine(drawn, next, i)) areas.push_back(Line(i));
        }
      }
      if (before != after) areas.push_back(kLogThumb);
      if (LogTotalText(drawn.totalSeconds) != LogTotalText(next.totalSeconds)) areas.push_back(kLogTotal);
      break;
    }
    case OverlayPage::Team:
      if (!SamePersons(drawn, next)) areas.push_back(kPersonList);
      break;
    default:
      break;
  }
  return areas;
}

}  // namespace korvelin
