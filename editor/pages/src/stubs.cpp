/*
 * Empty definitions: the four page draws do nothing, the date and range helpers return empty
 * strings, and FirstAlbumRow returns 0.
 */
#include "editor/overlay_pages.h"

namespace korvelin {
void DrawWorkLogPage(vg::Context&, const OverlayViewState&) {}
void DrawExportMenu(vg::Context&, const OverlayViewState&) {}
void DrawTeamPage(vg::Context&, const OverlayViewState&) {}
void DrawAlbumPage(vg::Context&, const OverlayViewState&) {}
std::string FormatLogDate(double, int) { return {}; }
int FirstAlbumRow(int, int) { return 0; }
std::string AlbumRangeText(int, int) { return {}; }
}  // namespace korvelin
