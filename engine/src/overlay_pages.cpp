#include "korvelin/formatting.h"
#include "korvelin/korvelin.h"

namespace korvelin {

void Korvelin::FillViewState(OverlayViewState& vs) {
  std::lock_guard<std::mutex> lock(projectMutex);
  const WorkLog& log = project.workLog;
  vs.logRows.clear();
  for (auto it = log.entries.rbegin(); it != log.entries.rend(); ++it) {
    if (vs.showDeleted || !it->deleted) vs.logRows.push_back(*it);
  }
  vs.totalSeconds = project.carriedSeconds;
  for (const WorkLogEntry& e : log.entries) {
    if (!e.deleted) vs.totalSeconds += EntrySeconds(e);
  }
  vs.countdown = ParamValue(kParamCountdownMode) >= 0.5;
  vs.personName = project.personName;
  vs.teamFileText.clear();
  if (!project.teamFilePath.empty()) {
    const std::string& path = project.teamFilePath;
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
  if (!logoPath.empty()) NoteStateChange();
  logoImage.Clear();
  logoPath.clear();
}

}  // namespace korvelin
