#include <cmath>

#include "korvelin/korvelin.h"
#include "korvelin/report_logo_loader.h"
#include "platform/services.h"

namespace korvelin {

namespace {
constexpr std::int32_t kStateChunkVersion = 1;
constexpr float kMinScale = 0.75f;
constexpr float kMaxScale = 2.0f;
constexpr float kFreshScale = 1.0f;  // the editor's scale in a new instance
}  // namespace

bool Korvelin::SerializeState(fw::ByteChunk& chunk) const {
  // The album block takes its own lock, before the project's: the two are never held together here.
  const std::string albumText = albumLink.ToText();
  {
    std::lock_guard<std::mutex> lock(projectMutex);
    const WorkLog& log = project.workLog;
    // One buffer for the whole state, the work-log text written straight into it: a large log is neither copied
    // whole nor made to grow the buffer again and again.
    constexpr std::size_t kNumbers = 4 + 8 + 4 + 4 + 12 + 12 * 8 + 8 * 4;  // every number and count of the items
    chunk.Reserve(kNumbers + project.projectName.size() + log.TextSizeHint() + project.personName.size() +
                  project.teamFilePath.size() + logoPath.size() + albumText.size());
    chunk.PutInt32(kStateChunkVersion);
    chunk.PutFloat64(project.carriedSeconds);
    chunk.PutString(project.projectName);
    chunk.PutInt32(nameLocked ? 1 : 0);
    const std::size_t logItem = chunk.BeginString();
    log.WriteText([&chunk](std::string_view piece) { chunk.AppendToString(piece); });
    chunk.EndString(logItem);
    chunk.PutString(project.personName);
    chunk.PutString(project.teamFilePath);
  }
  chunk.PutString(logoPath);
  chunk.PutInt32(customName ? 1 : 0);
  SerializeEditorState(chunk);
  if (!SerializeParams(chunk)) return false;
  chunk.PutString(albumText);
  return true;
}

int Korvelin::UnserializeState(const fw::ByteChunk& chunk, int startPos) {
  // Phase 1: read and prepare everything, changing nothing. A chunk cut short before the parameters is refused, and
  // a failure while preparing (out of memory) leaves the instance exactly as it was.
  std::int32_t version = 0;
  int pos = startPos < 0 ? -1 : chunk.GetInt32(version, startPos);
  if (pos < 0) return -1;
  if (version > kStateChunkVersion) {
    // A newer version's state is no less refused, but it is not lost: it is saved back as it came until the user
    // changes something here (the rule is where NoteStateChange is declared).
    KeepRefusedState(chunk, startPos);
    return -1;
  }
  if (version != kStateChunkVersion) return -1;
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
  fw::EditorState editorState;
  if (pos >= 0) pos = ReadEditorState(chunk, pos, editorState);
  if (pos < 0) return -1;
  // From here on the chunk is never refused.
  std::vector<WorkLogEntry> entries = ParseWorkLogEntries(logText);
  logText = {};
  PdfLogoImage logoDecoded;
  if (!logo.empty()) LoadPdfLogo(logo, logoDecoded);  // an undecodable file leaves the image empty
  std::vector<double> paramValues;
  pos = ReadParams(chunk, pos, paramValues);
  std::string albumText;
  if (pos >= 0 && pos < chunk.Size()) {
    int after = chunk.GetString(albumText, pos);
    if (after >= 0) pos = after;
  }
  AlbumLinkBlock album = ReadAlbumLinkBlock(albumText);
  if (!std::isfinite(carried) || carried < 0.0) carried = 0.0;
  // The editor's scale, open or not, is taken only within the limits the corner grip keeps; any other is read as a
  // fresh instance's.
  if (!std::isfinite(editorState.scale) || editorState.scale < kMinScale || editorState.scale > kMaxScale) {
    editorState.scale = kFreshScale;
  }
  // Parameters the chunk does not hold take their defaults, and empty names and paths a fresh instance's values:
  // the instance becomes what this state gives any instance, with nothing left of the project it held before.
  for (std::size_t i = paramValues.size(); i < static_cast<std::size_t>(NParams()); ++i) {
    paramValues.push_back(GetParam(static_cast<int>(i))->Default());
  }
  if (personName.empty()) personName = DefaultPersonName();

  // Phase 2: apply. Only moves and stores from here on.
  DropKeptState();
  {
    double now = platform::Services::Current().SteadySeconds();
    std::lock_guard<std::mutex> lock(projectMutex);
    project.workLog.ReplaceEntries(std::move(entries));
    project.carriedSeconds = carried;
    project.sessionSeconds = 0.0;
    // The restored project is paused from now on: an open span closes here, so neither the time counted up to now
    // nor the time until the next step is handed to the restored log.
    TimerState& timer = project.timerState;
    timer.CloseSpan(now);
    timer.runningSeen = false;
    timer.lastTotal = timer.TotalAt(now);
    project.projectName = std::move(projectName);
    project.personName = std::move(personName);
    project.teamFilePath = std::move(teamFilePath);
  }
  nameLocked = locked != 0;
  customName = custom != 0;
  // Following the DAW's window starts afresh, as in a new instance: at the next step, whatever the previous project
  // had switched.
  nameFromDawSeen = true;
  lastNamePoll = -1.0;
  logoPath = std::move(logo);
  logoImage = std::move(logoDecoded);
  // What the previous project had not yet told the host is no change to the restored one.
  stateChangePending = false;
  if (GetEditor() != nullptr) {
    // Width and height are not used: the size follows the view. The idle step applies the scale.
    pendingScale = editorState.scale;
  } else {
    RememberEditorState(editorState);
  }
  ApplyParams(paramValues);
  albumLink.Replace(std::move(album));
  GetParam(kParamTimerRunning)->Set(0.0);  // a restored project always starts paused
  SendParamValuesToEditor();                 // an open editor's switches show the restored values
  // Data of the wrapper may follow; a position past the end (a string count running over it) means there is none.
  if (pos < 0 || pos > chunk.Size()) pos = chunk.Size();
  return pos;
}

}  // namespace korvelin
