#include <cmath>

#include "korvelin/korvelin.h"
#include "korvelin/report_logo_loader.h"
#include "platform/services.h"

namespace korvelin {

namespace {
constexpr std::int32_t kStateChunkVersion = 1;
constexpr float kMinScale = 0.75f;
constexpr float kMaxScale = 2.0f;
}  // namespace

bool Korvelin::SerializeState(fw::ByteChunk& chunk) const {
  double carried = 0.0;
  std::string projectName, logText, personName, teamFilePath;
  {
    std::lock_guard<std::mutex> lock(projectMutex);
    carried = project.carriedSeconds;
    projectName = project.projectName;
    logText = project.workLog.ToText();
    personName = project.personName;
    teamFilePath = project.teamFilePath;
  }
  chunk.PutInt32(kStateChunkVersion);
  chunk.PutFloat64(carried);
  chunk.PutString(projectName);
  chunk.PutInt32(nameLocked ? 1 : 0);
  chunk.PutString(logText);
  chunk.PutString(personName);
  chunk.PutString(teamFilePath);
  chunk.PutString(logoPath);
  chunk.PutInt32(customName ? 1 : 0);
  SerializeEditorState(chunk);
  if (!SerializeParams(chunk)) return false;
  chunk.PutString(albumLink.ToText());
  return true;
}

int Korvelin::UnserializeState(const fw::ByteChunk& chunk, int startPos) {
  // Phase 1: read everything up to the parameters; a chunk cut short here is refused and changes nothing.
  std::int32_t version = 0;
  int pos = startPos < 0 ? -1 : chunk.GetInt32(version, startPos);
  if (pos < 0 || version != kStateChunkVersion) return -1;
  double carried = 0.0;
  pos = chunk.GetFloat64(carried, pos);
  std::string projectName, logText, personName, teamFilePath, logo;
  std::int32_t locked = 0, custom = 0;
  if (pos >= 0) pos = chunk.GetString(projectName, pos);
  if (pos >= 0) pos = chunk.GetInt32(locked, pos);
  if (pos >= 0) pos = chunk.GetString(logText, pos);
  if (pos >= 0) pos = chunk.GetString(personName, pos);
  if (pos >= 0) pos = chunk.GetString(teamFilePath, pos);
  if (pos >= 0) pos = chunk.GetString(logo, pos);
  if (pos >= 0) pos = chunk.GetInt32(custom, pos);
  if (pos < 0) return -1;
  if (GetEditor() != nullptr) {
    std::int32_t width = 0, height = 0;
    float scale = 0.0f;
    pos = chunk.GetInt32(width, pos);
    if (pos >= 0) pos = chunk.GetInt32(height, pos);
    if (pos >= 0) pos = chunk.GetFloat32(scale, pos);
    if (pos < 0) return -1;
    if (std::isfinite(scale) && scale >= kMinScale && scale <= kMaxScale) pendingScale = scale;
  } else {
    pos = UnserializeEditorState(chunk, pos);
    if (pos < 0) return -1;
  }

  // Phase 2: apply. From here on the chunk is never refused.
  if (!std::isfinite(carried) || carried < 0.0) carried = 0.0;
  {
    double now = platform::Services::Current().SteadySeconds();
    std::lock_guard<std::mutex> lock(projectMutex);
    project.workLog.Parse(logText);
    project.carriedSeconds = carried;
    project.sessionSeconds = 0.0;
    // The time counted up to now is not handed to the restored log.
    project.timerState.lastTotal = project.timerState.TotalAt(now);
    project.projectName = std::move(projectName);
    if (!personName.empty()) project.personName = std::move(personName);
    project.teamFilePath = std::move(teamFilePath);
  }
  nameLocked = locked != 0;
  customName = custom != 0;
  if (!logo.empty()) {
    logoPath = std::move(logo);
    if (!LoadPdfLogo(logoPath, logoImage)) logoImage.Clear();
  }
  pos = UnserializeParams(chunk, pos);
  std::string albumText;
  if (pos >= 0 && pos < chunk.Size()) {
    int after = chunk.GetString(albumText, pos);
    if (after >= 0) pos = after;
  }
  albumLink.Parse(albumText);
  GetParam(kParamTimerRunning)->Set(0.0);  // a restored project always starts paused
  SendParamValuesToEditor();                 // an open editor's switches show the restored values
  // Data of the wrapper may follow; a position past the end (a string count running over it) means there is none.
  if (pos < 0 || pos > chunk.Size()) pos = chunk.Size();
  return pos;
}

}  // namespace korvelin
