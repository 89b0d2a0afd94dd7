/*
 * Keeps the overlay's interaction state in uiState_ and the last drawn page model in snapshot_.
 * Each event handler changes uiState_ or calls the host, then Update has the host fill a fresh
 * model, clamps the work-log scroll and marks for redraw either the whole control or only the
 * areas OverlayDamage finds, before the new model replaces the snapshot. Hit tests read the
 * snapshot with the current interaction fields swapped in. While filled_ is false, Draw fills
 * first and the next Update does not compare. Text entries return through OnTextEntryCompletion
 * with their kind as the value index.
 */
#include "editor/overlay_control.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "editor/overlay_frame.h"
#include "editor/overlay_pages.h"
#include "editor/palette.h"
#include "fw/graphics.h"
#include "vg/context.h"

namespace korvelin {
namespace {

// The style of the framework's text entries: Saira 17, white on the popup colour, left and middle
// aligned; OpenTextEntry changes only the size.
fw::TextStyle OverlayTextStyle() {
  fw::TextStyle style;
  style.font = "Saira";
  style.size = 17.0f;
  style.textColor = vg::Rgb(255, 255, 255);
  style.entryBackground = kColorPopup;
  style.entryText = vg::Rgb(255, 255, 255);
  style.align = vg::kAlignLeft | vg::kAlignMiddle;
  return style;
}

int ClampInt(int v, int lo, int hi) {
  return std::max(lo, std::min(v, hi));
}

// Caps a container size at 2^30 before the int cast, so a huge list cannot turn into a negative
// count.
int CountOf(std::size_t n) {
  return static_cast<int>(std::min<std::size_t>(n, 1u << 30));
}

}  // namespace

OverlayControl::OverlayControl(OverlayHost* host, const fw::Rect& bounds) : fw::Control(bounds), host_(host) {
  SetTextStyle(OverlayTextStyle());
  uiState_.logRowsWanted = kLogVisibleRows;  // a log may hold a million entries; the page shows seven
}

// The host fills a copy, so a fill never changes uiState_; with no host the copy keeps the
// interaction state and the model's defaults.
OverlayViewState OverlayControl::FilledState() const {
  OverlayViewState vs = uiState_;
  if (host_ != nullptr) host_->FillViewState(vs);
  return vs;
}

// The host's record wins over uiState_, so a list closed elsewhere is neither drawn nor hit-tested
// as open.
void OverlayControl::FollowLanguageList() {
  if (host_ != nullptr) uiState_.languageListOpen = host_->LanguageListOpen();
}

OverlayViewState OverlayControl::Fill() {
  FollowLanguageList();
  OverlayViewState vs = FilledState();
  // With 12 rows and kLogVisibleRows at 7, the largest scroll is 5 and a scroll of 9 becomes 5;
  // with 3 rows it is 0.
  const int maxScroll = std::max(LogRowCount(vs) - kLogVisibleRows, 0);
  // Stored back into uiState_ as well, because the wheel only stops at 0 and would otherwise keep
  // counting past the end.
  uiState_.logScroll = ClampInt(uiState_.logScroll, 0, maxScroll);
  vs.logScroll = uiState_.logScroll;
  return vs;
}

void OverlayControl::Update() {
  OverlayViewState next = Fill();
  // With no earlier model to compare with, or with the control already dirty, no areas are worked
  // out and SetDirty(false) is called instead.
  if (!filled_ || IsDirty()) {
    SetDirty(false);
  } else {
    // An empty list marks nothing, so a fill that looks the same draws nothing.
    for (const fw::Rect& area : OverlayDamage(snapshot_, next)) SetDirtyArea(area);
  }
  // Replaced only after the comparison, which needs the old model.
  snapshot_ = std::move(next);
  filled_ = true;
}

void OverlayControl::Refresh() { Update(); }

void OverlayControl::OnHiddenChanged() {
  // While hidden nothing is filled; shown again, the next draw starts from a fresh fill.
  if (IsHidden()) filled_ = false;
}

OverlayHitResult OverlayControl::HitTest(float x, float y) {
  FollowLanguageList();
  // The last drawn contents with the interaction state as it is now (a click may have changed the page or a menu
  // since the draw). The fields are swapped in and back rather than copying the snapshot with all its rows.
  OverlayViewState& vs = snapshot_;
  // Each swap undoes the other, so two calls leave both records as they were; a field left out
  // here is tested from the snapshot as it was at the last fill.
  const auto swapInteraction = [&] {
    std::swap(vs.page, uiState_.page);
    std::swap(vs.logScroll, uiState_.logScroll);
    std::swap(vs.showDeleted, uiState_.showDeleted);
    std::swap(vs.exportMenuOpen, uiState_.exportMenuOpen);
    std::swap(vs.albumScroll, uiState_.albumScroll);
    std::swap(vs.languageListOpen, uiState_.languageListOpen);
  };
  swapInteraction();
  const OverlayHitResult result = HitTestOverlay(vs, x, y);
  swapInteraction();
  return result;
}

void OverlayControl::OnMouseDown(float x, float y, const fw::MouseMod&) {
  const OverlayHitResult h = HitTest(x, y);
  // An open list or menu takes the click first, so nothing beneath it is reached.
  if (uiState_.languageListOpen) {
    // Any click closes the list; only a click on a row also chooses.
    uiState_.languageListOpen = false;
    if (host_ != nullptr) {
      if (h.hit == OverlayHit::LanguageItem) host_->SetLanguage(h.index);
      host_->SetLanguageListOpen(false);
    }
  } else if (uiState_.exportMenuOpen) {
    // Any click closes the menu, the EXPORT button included; only a click on an item also exports.
    uiState_.exportMenuOpen = false;
    if (host_ != nullptr && (h.hit == OverlayHit::ExportItem || h.hit == OverlayHit::ExportItemAlt)) {
      host_->Export(h.index, h.hit == OverlayHit::ExportItemAlt);
    }
  } else {
    switch (h.hit) {
      case OverlayHit::Tab:
        // The hit index is the tab in OverlayPage order and is cast to the page directly.
        uiState_.page = static_cast<OverlayPage>(h.index);
        uiState_.statusText = nullptr;
        if (host_ != nullptr) host_->SelectPage(h.index);
        break;
      case OverlayHit::Close:
        if (host_ != nullptr) host_->CloseOverlay(uiState_);
        break;
      case OverlayHit::LogCell:
        StartCellEdit(h.index, h.column);
        break;
      case OverlayHit::LogDelete:
        // The row comes from snapshot_ at the index the hit test gave; when no copied row is
        // there, nothing is deleted.
        if (const WorkLogEntry* row = LogRowAt(snapshot_, h.index); host_ != nullptr && row != nullptr) {
          host_->DeleteLogEntry(*row);
        }
        break;
      case OverlayHit::LogAdd:
        if (host_ != nullptr) host_->AddLogEntry(uiState_);
        // Back to the top; the fill that follows clamps it against the rows anyway.
        uiState_.logScroll = 0;
        break;
      case OverlayHit::LogShowDeleted:
        uiState_.showDeleted = !uiState_.showDeleted;
        break;
      case OverlayHit::LogExport:
        uiState_.exportMenuOpen = true;
        break;
      case OverlayHit::TeamName:
        // The name comes from a fresh fill rather than the snapshot, so the entry opens with the
        // host's current value.
        OpenTextEntry({204.0f, 153.0f, 396.0f, 177.0f}, 16.0f, FilledState().personName, kTextEntryPersonName);
        break;
      case OverlayHit::SongTitle:
        OpenTextEntry({75.0f, 235.0f, 397.0f, 259.0f}, 16.0f, FilledState().songTitle, kTextEntrySongTitle);
        break;
      case OverlayHit::LanguageField:
        uiState_.languageListOpen = true;
        if (host_ != nullptr) host_->SetLanguageListOpen(true);
        break;
      // The remaining hits all call the host, so without one they do nothing; hits not listed fall
      // through too.
      default:
        if (host_ == nullptr) break;
        switch (h.hit) {
          case OverlayHit::TeamCreate:
            host_->CreateTeamFile(uiState_);
            break;
          case OverlayHit::TeamJoin:
            host_->JoinTeamFile(uiState_);
            break;
          case OverlayHit::TeamUnlink:
            host_->UnlinkTeamFile(uiState_);
            break;
          case OverlayHit::LogoChoose:
            host_->ChoosePdfLogo(uiState_);
            break;
          case OverlayHit::LogoClear:
            host_->ClearPdfLogo(uiState_);
            break;
          case OverlayHit::AlbumNew:
            host_->NewAlbumTable(uiState_);
            break;
          case OverlayHit::AlbumChoose:
            host_->ChooseAlbumTable(uiState_);
            break;
          case OverlayHit::AlbumAddTo:
            host_->AddToAlbumTable(uiState_);
            break;
          case OverlayHit::AlbumOpen:
            host_->OpenAlbumTable(uiState_);
            break;
          case OverlayHit::AlbumCsv:
            host_->ExportAlbumCsv(uiState_);
            break;
          case OverlayHit::AlbumUnlink:
            host_->UnlinkAlbumTable(uiState_);
            break;
          default:
            break;
        }
        break;
    }
  }
  // Every click ends in a fill, so the host's changes show at once.
  Update();
}

void OverlayControl::StartCellEdit(int row, int column) {
  // Only the comment can be typed: the engine keeps nothing typed into the person, start or end of an entry, and
  // the date and the duration follow from the times.
  const WorkLogEntry* drawn = LogRowAt(snapshot_, row);
  if (drawn == nullptr || column != kLogCommentColumn) return;
  // The entry is remembered by id, not position, so the completion edits the same entry even if
  // the scroll or the rows have changed meanwhile.
  editingRowId_ = drawn->id;
  const float rowTop = kLogTableTop + static_cast<float>(row - uiState_.logScroll) * kLogRowHeight;
  const fw::Rect rect{kLogColumnX[column] - 4.0f, rowTop + 2.0f, 742.0f, rowTop + 24.0f};
  // A copy: the snapshot is filled again before the entry opens.
  const std::string comment = drawn->comment;
  OpenTextEntry(rect, GetTextStyle().size, comment, kTextEntryLogCell + column);
}

void OverlayControl::OpenTextEntry(const fw::Rect& rect, float size, const std::string& text, int kind) {
  fw::Graphics* ui = GetUI();
  // With no UI no entry opens and nothing is remembered but the row id.
  if (ui == nullptr) return;
  fw::TextStyle style = GetTextStyle();
  style.size = size;
  ui->CreateTextEntry(*this, style, rect, text, kind);
}

void OverlayControl::OnTextEntryCompletion(const char* text, int valIdx) {
  // A null text makes no host call and no fill.
  if (text == nullptr) return;
  if (host_ != nullptr) {
    if (valIdx == kTextEntryPersonName) {
      host_->SetPersonName(text);
    } else if (valIdx == kTextEntrySongTitle) {
      host_->SetSongTitle(text);
    } else if (valIdx >= kTextEntryLogCell && !editingRowId_.empty()) {
      host_->SetLogCellText(editingRowId_, valIdx - kTextEntryLogCell, text);
    }
  }
  Update();
}

void OverlayControl::OnMouseOver(float x, float y, const fw::MouseMod& mod) {
  const OverlayHitResult h = HitTest(x, y);
  // A fill happens only when the element under the mouse changes, so moving within one element
  // costs nothing.
  if (h.hit != uiState_.hoverCode || h.index != uiState_.hoverIndex || h.column != uiState_.hoverColumn) {
    uiState_.hoverCode = h.hit;
    uiState_.hoverIndex = h.index;
    uiState_.hoverColumn = h.column;
    Update();
  }
  fw::Control::OnMouseOver(x, y, mod);
}

void OverlayControl::OnMouseOut() {
  uiState_.hoverCode = OverlayHit::None;
  uiState_.hoverIndex = -1;
  // The fill that follows removes the hover look from the element just left.
  Update();
  fw::Control::OnMouseOut();
}

void OverlayControl::OnMouseWheel(float, float, const fw::MouseMod&, float delta) {
  // A positive delta moves up one row; any other, zero included, moves down one.
  const int step = delta > 0.0f ? -1 : 1;
  if (uiState_.page == OverlayPage::WorkLog) {
    // The work log does not scroll while its export menu is open.
    if (uiState_.exportMenuOpen) return;
    // The upper limit depends on the rows of the fill that follows, which applies it.
    uiState_.logScroll = std::max(0, uiState_.logScroll + step);
    Update();
  } else if (uiState_.page == OverlayPage::Album) {
    // The album scroll is clamped here against the drawn rows, since Fill clamps only the work-log
    // scroll.
    const int n = CountOf(snapshot_.albumRows.size());
    uiState_.albumScroll = ClampInt(uiState_.albumScroll + step, 0, std::max(n - kAlbumVisibleRows, 0));
    Update();
  }
}

void OverlayControl::Draw(vg::Context& vg) {
  // The first draw, or the first after being shown again, fills before drawing.
  if (!filled_) {
    snapshot_ = Fill();
    filled_ = true;
  }
  // Save and Restore keep the frame's font and colour settings from reaching later drawing.
  vg.Save();
  DrawOverlayFrame(vg, snapshot_);
  vg.Restore();
}

}  // namespace korvelin
