#include <cmath>

#include "editor/overlay_frame.h"
#include "editor/overlay_hit_test.h"
#include "editor/overlay_pages.h"

namespace korvelin {
namespace {

// [lo, hi): the left edge belongs to an area, the right edge to the next.
bool In(float v, float lo, float hi) {
  return v >= lo && v < hi;
}
bool In(const Box& b, float x, float y) {
  return In(x, b.x, b.x + b.w) && In(y, b.y, b.y + b.h);
}

OverlayHitResult Hit(OverlayHit hit, int index = -1, int column = -1) {
  return {hit, index, column};
}

// Row or item number of a point in a list whose first line starts at `top`; rounded toward zero, so a point a little
// above the first line still counts as line 0.
int LineIndex(float y, float top, float lineHeight) {
  return static_cast<int>(std::trunc((y - top) / lineHeight));
}

OverlayHitResult LanguageList(float x, float y) {
  if (In(kLanguageListPanel, x, y)) {
    const int i = LineIndex(y, kLanguageRowTop, kLanguageRowHeight);
    if (i >= 0 && i < kLanguageRows) return Hit(OverlayHit::LanguageItem, i);
  }
  return {};
}

// While the export menu is open only its items and the button that opened it are hit.
OverlayHitResult ExportMenu(float x, float y) {
  if (In(kExportPanel, x, y)) {
    const int i = LineIndex(y, kExportItemTop, kExportItemHeight);
    if (i < 0 || i >= kExportItemCount) return {};
    return Hit(x > kExportAltLeft ? OverlayHit::ExportItemAlt : OverlayHit::ExportItem, i);
  }
  if (In(kLogExportButton, x, y)) return Hit(OverlayHit::LogExport);
  return {};
}

OverlayHitResult SettingsPage(const OverlayViewState& vs, float x, float y) {
  if (In(kLanguageField, x, y)) return Hit(OverlayHit::LanguageField);
  if (In(kLogoField, x, y)) {
    return Hit(!vs.pdfLogoName.empty() && x > kLogoClearLeft ? OverlayHit::LogoClear : OverlayHit::LogoChoose);
  }
  return {};
}

int LogColumn(float x) {
  if (x < 164) return 0;
  if (x < 270) return 1;
  if (x < 334) return 2;
  if (x < 396) return 3;
  if (x < 476) return 4;
  return 5;
}

OverlayHitResult WorkLogPage(const OverlayViewState& vs, float x, float y) {
  if (In(kLogAddButton, x, y)) return Hit(OverlayHit::LogAdd);
  if (In(kLogShowDeletedButton, x, y)) return Hit(OverlayHit::LogShowDeleted);
  if (In(kLogExportButton, x, y)) return Hit(OverlayHit::LogExport);
  const float tableBottom = kLogTableTop + kLogRowHeight * static_cast<float>(kLogVisibleRows);
  if (In(x, kLogTableLeft, kLogTableLeft + kLogTableWidth) && In(y, kLogTableTop, tableBottom)) {
    const long row = static_cast<long>(vs.logScroll) + LineIndex(y, kLogTableTop, kLogRowHeight);
    if (row >= 0 && row < static_cast<long>(LogRowCount(vs))) {
      const int r = static_cast<int>(row);
      if (x >= kLogMarkLeft) return Hit(OverlayHit::LogDelete, r);
      return Hit(OverlayHit::LogCell, r, LogColumn(x));
    }
  }
  return {};
}

OverlayHitResult TeamPage(const OverlayViewState& vs, float x, float y) {
  if (In(kTeamNameField, x, y)) return Hit(OverlayHit::TeamName);
  if (In(kTeamCreateButton, x, y)) return Hit(OverlayHit::TeamCreate);
  if (In(kTeamJoinButton, x, y)) return Hit(OverlayHit::TeamJoin);
  // UNLINK is drawn disabled while no team file is linked, and then takes no click.
  if (In(kTeamUnlinkButton, x, y) && !vs.teamFileText.empty()) return Hit(OverlayHit::TeamUnlink);
  return {};
}

OverlayHitResult AlbumPage(const OverlayViewState& vs, float x, float y) {
  if (!vs.albumName.empty()) {
    if (In(kAlbumTitleField, x, y)) return Hit(OverlayHit::SongTitle);
    if (In(kAlbumOpenButton, x, y)) return Hit(OverlayHit::AlbumOpen);
    if (In(kAlbumCsvButton, x, y)) return Hit(OverlayHit::AlbumCsv);
    if (In(kAlbumUnlinkButton, x, y)) return Hit(OverlayHit::AlbumUnlink);
    return {};
  }
  if (In(kAlbumNewButton, x, y)) return Hit(OverlayHit::AlbumNew);
  if (In(kAlbumChooseButton, x, y)) return Hit(OverlayHit::AlbumChoose);
  // ADD TO is drawn only while a table is remembered.
  if (In(kAlbumAddToButton, x, y) && !vs.rememberedAlbumName.empty()) return Hit(OverlayHit::AlbumAddTo);
  return {};
}

}  // namespace

OverlayHitResult HitTestOverlay(const OverlayViewState& vs, float x, float y) {
  if (vs.languageListOpen) return LanguageList(x, y);
  if (vs.exportMenuOpen) return ExportMenu(x, y);
  if (In(kCloseButton, x, y)) return Hit(OverlayHit::Close);
  const OverlayTabTable& tabs = TabTable();
  for (int i = 0; i < 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (In(x, tabs.x[k] - kTabLeftReach, tabs.x[k] + tabs.w[k]) && In(y, kTabTop, kTabBottom)) {
      return Hit(OverlayHit::Tab, i);
    }
  }
  switch (vs.page) {
    case OverlayPage::Settings:
      return SettingsPage(vs, x, y);
    case OverlayPage::WorkLog:
      return WorkLogPage(vs, x, y);
    case OverlayPage::Team:
      return TeamPage(vs, x, y);
    case OverlayPage::Album:
      return AlbumPage(vs, x, y);
  }
  return {};
}

}  // namespace korvelin
