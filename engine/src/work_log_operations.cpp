#include "korvelin/korvelin.h"
#include "korvelin/project_title.h"
#include "platform/services.h"

namespace korvelin {

namespace {
constexpr int kCommentColumn = 5;  // the only work-log column a text entry may change
}  // namespace

void Korvelin::SetLogCellText(const std::string& rowId, int column, const std::string& text) {
  if (column != kCommentColumn) return;
  double now = platform::Services::Current().WallSeconds();
  std::lock_guard<std::mutex> lock(projectMutex);
  if (project.workLog.SetComment(rowId, text, now)) NoteStateChange();
}

void Korvelin::SetPersonName(const std::string& text) {
  std::string name(TrimName(text));
  std::lock_guard<std::mutex> lock(projectMutex);
  if (project.personName != name) NoteStateChange();
  project.personName = std::move(name);
  project.workLog.currentEntryId.clear();  // the next counted second opens a new entry, even under the same name
}

void Korvelin::UnlinkTeamFile(OverlayViewState&) {
  std::lock_guard<std::mutex> lock(projectMutex);
  if (!project.teamFilePath.empty()) NoteStateChange();
  project.teamFilePath.clear();
  project.teamLabel.clear();
  SetStatus("UNLINKED - THE LOG STAYS AS IT IS");
}

void Korvelin::ResetWorkLog() {
  double now = platform::Services::Current().WallSeconds();
  std::lock_guard<std::mutex> lock(projectMutex);
  WorkLog& log = project.workLog;
  const bool teamLinked = !project.teamFilePath.empty();
  if (teamLinked) {
    // A team file merges logs: removed entries would come back from the others, so they are marked instead.
    // Every live entry is marked, also one whose id repeats an earlier entry's, so no time survives a reset.
    log.MarkAllDeleted(now);
  } else {
    log.Clear();
  }
  project.carriedSeconds = 0.0;
  project.sessionSeconds = 0.0;
  log.currentEntryId.clear();
  NoteStateChange();
}

}  // namespace korvelin
