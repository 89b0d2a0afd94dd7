/*
 * Fills the overlay's view state from the project under projectMutex and handles the overlay's
 * page, close, language-list and logo actions. FillViewState copies a window of log rows, totals,
 * team and logo names, and an album snapshot into vs. The action methods change the page flags,
 * clear the status text and resize the editor through UpdatePageVisibility.
 */
#include <algorithm>

#include "korvelin/formatting.h"
#include "korvelin/korvelin.h"

namespace korvelin {

void Korvelin::FillViewState(OverlayViewState& vs) {
  std::lock_guard<std::mutex> lock(projectMutex);
  const WorkLog& log = project.workLog;
  // Only the rows asked for are copied (the page shows seven of a log that may hold a million), from the place the
  // scroll asks for, kept within the list. The log keeps its list and sums from one fill to the next.
  const int count = static_cast<int>(std::min<std::size_t>(log.ListedCount(vs.showDeleted), 1u << 30));
  // count is capped at 2^30 above, so it fits an int and first + i cannot overflow.
  int first = 0;
  int copied = count;
  // A negative logRowsWanted copies every listed row. Otherwise the first row is clamped so the
  // window never runs past the end: with 10 rows, 7 wanted and scroll 5, first is 3 and 7 rows are
  // copied; with 4 rows and 7 wanted, first is 0 and 4 rows are copied.
  if (vs.logRowsWanted >= 0) {
    first = std::clamp(vs.logScroll, 0, std::max(count - vs.logRowsWanted, 0));
    copied = std::min(vs.logRowsWanted, count - first);
  }
  vs.logRows.clear();
  for (int i = 0; i < copied; ++i) {
    vs.logRows.push_back(log.Entry(log.ListedIndex(static_cast<std::size_t>(first + i), vs.showDeleted)));
  }
  vs.logRowsFirst = first;
  vs.logRowCount = count;
  vs.totalSeconds = project.carriedSeconds + log.LiveSeconds();
  vs.countdown = ParamValue(kParamCountdownMode) >= 0.5;
  vs.personName = project.personName;
  vs.teamFileText.clear();
  if (!project.teamFilePath.empty()) {
    const std::string& path = project.teamFilePath;
    // The name is followed by the folder's own name in parentheses: "/a/team/x.csv" gives "x.csv
    // (team)", and a path without a separator gives empty parentheses.
    std::size_t cut = path.find_last_of("/\\");
    std::string folder = cut == std::string::npos ? std::string() : PathBaseName(std::string_view(path).substr(0, cut));
    vs.teamFileText = PathBaseName(path) + "  (" + folder + ")";
  }
  vs.teamLabel = project.teamLabel;
  vs.timePerPerson.clear();
  for (const auto& [name, seconds] : SecondsByPerson(log)) vs.timePerPerson.push_back({name, seconds});
  vs.pdfLogoName = logoPath.empty() ? std::string() : PathBaseName(logoPath);
  vs.dateFormat = static_cast<int>(ParamValue(kParamDateFormat));
  vs.statusText = statusText;
  // The album snapshot is taken while projectMutex is still held.
  AlbumSnapshot album = SnapshotAlbum(project.projectName);
  vs.albumName = std::move(album.albumName);
  vs.albumLocation = std::move(album.albumLocation);
  vs.albumNote = std::move(album.albumNote);
  vs.songTitle = std::move(album.songTitle);
  vs.rememberedAlbumName = std::move(album.rememberedAlbumName);
  vs.albumRows = std::move(album.albumRows);
  vs.albumTotalSeconds = album.albumTotalSeconds;
}

void Korvelin::SelectPage(int page) {
  overlayPage = static_cast<OverlayPage>(page);
  // Any status text is cleared whenever the page changes.
  statusText = nullptr;
  UpdatePageVisibility();
}

void Korvelin::CloseOverlay(OverlayViewState&) {
  overlayOpen = false;
  languageListOpen = false;
  statusText = nullptr;
  UpdatePageVisibility();
}

void Korvelin::SetLanguageListOpen(bool open) {
  languageListOpen = open;
  UpdatePageVisibility();
}

void Korvelin::ClearPdfLogo(OverlayViewState&) {
  // A state change is noted only when a logo was set, so clearing an absent logo does not mark the
  // state as changed.
  if (!logoPath.empty()) NoteStateChange();
  logoImage.Clear();
  logoPath.clear();
}

}  // namespace korvelin
