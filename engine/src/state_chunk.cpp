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

bool Korvelin::SerializeState(fw::StateWriter& out) const {
  // The album block takes its own lock, before the project's: the two are never held together here.
  const std::string albumText = albumLink.ToText();
  {
    std::lock_guard<std::mutex> lock(projectMutex);
    const WorkLog& log = project.workLog;
    // The work-log text goes out row by row, after its exact size: a large log is never made whole in memory.
    const std::size_t logSize = log.TextSize(true);
    constexpr std::size_t kNumbers = 4 + 8 + 4 + 4 + 12 + 12 * 8 + 8 * 4;  // every number and count of the items
    out.Reserve(kNumbers + project.projectName.size() + logSize + project.personName.size() +
                project.teamFilePath.size() + logoPath.size() + albumText.size());
    out.PutInt32(kStateChunkVersion);
    out.PutFloat64(project.carriedSeconds);
    out.PutString(project.projectName);
    out.PutInt32(nameLocked ? 1 : 0);
    out.BeginString(logSize);
    log.WriteText([&out](std::string_view piece) { out.AppendToString(piece); }, logSize);
    out.EndString();
    out.PutString(project.personName);
    out.PutString(project.teamFilePath);
  }
  out.PutString(logoPath);
  out.PutInt32(customName ? 1 : 0);
  SerializeEditorState(out);
  if (!SerializeParams(out)) return false;
  out.PutString(albumText);
  return !out.Failed();
}

int Korvelin::UnserializeState(fw::StateReader& in) {
  // Phase 1: read and prepare everything, changing nothing. A state cut short before the parameters is refused, and
  // a failure while preparing (out of memory, the host's stream failing) leaves the instance exactly as it was.
  std::int32_t version = 0;
  int pos = in.GetInt32(version);
  if (pos < 0) return -1;
  if (version > kStateChunkVersion) {
    // A newer version's state is no less refused, but it is not lost: it is saved back as it came until the user
    // changes something here (the rule is where NoteStateChange is declared).
    KeepRefusedState(in);
    return -1;
  }
  if (version != kStateChunkVersion) return -1;
  double carried = 0.0;
  pos = in.GetFloat64(carried);
  std::string projectName, personName, teamFilePath, logo;
  // The work log is built as its text comes: a long project's log is most of the state.
  WorkLogTextReader logReader;
  bool logWhole = false;
  std::int32_t locked = 0, custom = 0;
  if (pos >= 0) pos = in.GetString(projectName);
  if (pos >= 0) pos = in.GetInt32(locked);
  if (pos >= 0) pos = in.GetStringPieces([&logReader](std::string_view piece) { logReader.Feed(piece); }, logWhole);
  if (pos >= 0) pos = in.GetString(personName);
  if (pos >= 0) pos = in.GetString(teamFilePath);
  if (pos >= 0) pos = in.GetString(logo);
  if (pos >= 0) pos = in.GetInt32(custom);
  fw::EditorState editorState;
  if (pos >= 0) pos = ReadEditorState(in, editorState);
  // A work-log item cut short leaves nothing after it to read.
  if (pos < 0 || !logWhole) return -1;
  // From here on the state is refused only when the host's stream fails or runs past the largest state.
  WorkLogStore entries = logReader.Finish();
  PdfLogoImage logoDecoded;
  if (!logo.empty()) LoadPdfLogo(logo, logoDecoded);  // an undecodable file leaves the image empty
  std::vector<double> paramValues;
  pos = ReadParams(in, paramValues);
  std::string albumText;
  if (pos >= 0) {
    // Nothing left, or too little for the item's count, is no album block.
    const int after = in.GetString(albumText);
    if (after >= 0) pos = after;
  }
  if (!in.ReadToEnd()) return -1;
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
  if (pos < 0 || pos > in.EndPosition()) pos = in.EndPosition();
  return pos;
}

}  // namespace korvelin
