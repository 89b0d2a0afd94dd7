#pragma once
// The plug-in: one object per inserted effect. It counts working time in the oldest live instance of the process,
// keeps the work log, names the project after the DAW's window and passes audio through untouched.
//
// Threads and locks:
//  - [audio-thread] ProcessBlock and ProcessBlockFloat only; they touch no member.
//  - [main-thread]  everything else, one call at a time (the format wrappers serialise the host's calls).
//  - projectMutex guards ProjectState; the album link has its own mutex, which may be taken while projectMutex is
//    held, never the other way round. The registry mutex is never held together with either.
//  - The user-interface members at the end have no lock: only the main thread touches them.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "fw/plugin.h"
#include "korvelin/album.h"
#include "korvelin/overlay_host.h"
#include "korvelin/parameters.h"
#include "korvelin/report_logo.h"
#include "korvelin/timer_state.h"
#include "korvelin/work_log.h"

namespace korvelin {

// Everything the project mutex guards.
struct ProjectState {
  TimerState timerState;
  WorkLog workLog;
  double carriedSeconds = 0.0;  // project time carried in the state and not in the work log
  double sessionSeconds = 0.0;  // counted since creation, restore or reset
  std::string projectName;
  std::string personName;
  std::string teamFilePath;
  std::string teamLabel;
};

// The plug-in's fixed configuration.
fw::PluginConfig KorvelinConfig();

class Korvelin final : public fw::Plugin, public OverlayHost {
 public:
  explicit Korvelin(const fw::InstanceInfo& info);
  ~Korvelin() override;

  // --- framework hooks
  bool SerializeState(fw::ByteChunk& chunk) const override;
  int UnserializeState(const fw::ByteChunk& chunk, int startPos) override;
  bool OnHostRequestingSupportedViewConfiguration(int width, int height) override;
  void OnIdle() override;
  void ProcessBlock(const double* const* inputs, double* const* outputs, int nFrames) noexcept override;
  bool ProcessBlockFloat(const float* const* inputs, float* const* outputs, int nFrames) noexcept override;

  // --- engine operations [main-thread]
  void PollProjectName(double now);
  std::string GetProjectName() const;
  void SetCustomProjectName(const std::string& text);
  void ResetWorkLog();
  // The album page's data; the caller holds projectMutex (the album mutex is taken inside it).
  AlbumSnapshot SnapshotAlbum(const std::string& projectName) const;
  // --- the editor's side of the plug-in [main-thread]; defined with the editor (editor/layout), which the engine
  // only reaches through these members and fw::EditorView.
  // The make-graphics and layout functions the constructor hands to the framework.
  std::unique_ptr<fw::EditorView> CreateEditorWindow();
  void LayoutEditor(fw::EditorView& editor);
  // The editor's refresh of the main display; returns at once while no editor is open.
  void RefreshDisplay(int statusCode, bool counts, const std::uint8_t autoFlags[2]);
  // Shows and hides the control groups from the page flags, then the size of the view, then redraws everything.
  void UpdatePageVisibility();
  // Brings the editor to the size of its view (330 x 96 compact, else 840 x 468) and shows the matching view switch.
  void ApplyEditorSize();
  // The display's right card shows the earnings while time is priced (budget unit Money, an hourly rate above 0),
  // else the project panel with its name field.
  bool EarningsShown() const;
  // The actions of the settings button and of the two view switches.
  void OpenSettings();
  void ShowCompactView();
  void ShowFullView();

  // --- OverlayHost
  void FillViewState(OverlayViewState& vs) override;
  void SelectPage(int page) override;
  void CloseOverlay(OverlayViewState& vs) override;
  void SetLogCellText(const std::string& rowId, int column, const std::string& text) override;
  void DeleteLogEntry(const WorkLogEntry&) override {}
  void AddLogEntry(OverlayViewState&) override {}
  void SetPersonName(const std::string& text) override;
  void CreateTeamFile(OverlayViewState&) override {}
  void JoinTeamFile(OverlayViewState&) override {}
  void UnlinkTeamFile(OverlayViewState& vs) override;
  void NewAlbumTable(OverlayViewState&) override {}
  void ChooseAlbumTable(OverlayViewState&) override {}
  void AddToAlbumTable(OverlayViewState&) override {}
  void OpenAlbumTable(OverlayViewState& vs) override;
  void ExportAlbumCsv(OverlayViewState&) override {}
  void UnlinkAlbumTable(OverlayViewState& vs) override;
  void SetSongTitle(const std::string& text) override;
  void ChoosePdfLogo(OverlayViewState&) override {}
  void ClearPdfLogo(OverlayViewState& vs) override;
  void Export(int, bool) override {}
  void SetLanguage(int language) override;
  void SetLanguageListOpen(bool open) override;
  bool LanguageListOpen() const override { return languageListOpen; }

  // --- reading the state [main-thread]
  // Runs f on the project state with projectMutex held.
  template <typename F>
  decltype(auto) WithProject(F&& f) const {
    std::lock_guard<std::mutex> lock(projectMutex);
    return f(static_cast<const ProjectState&>(project));
  }
  template <typename F>
  decltype(auto) WithProject(F&& f) {
    std::lock_guard<std::mutex> lock(projectMutex);
    return f(project);
  }
  const char* StatusText() const { return statusText; }
  int LastStatusCode() const { return lastStatusCode; }
  bool LastCounts() const { return lastCounts; }
  float PendingScale() const { return pendingScale; }
  bool CustomName() const { return customName; }
  bool NameLocked() const { return nameLocked; }
  const std::string& LogoPath() const { return logoPath; }
  const PdfLogoImage& LogoImage() const { return logoImage; }
  bool Compact() const { return compact; }
  bool OverlayOpen() const { return overlayOpen; }
  OverlayPage CurrentOverlayPage() const { return overlayPage; }

 private:
  static constexpr double kStatusSeconds = 4.0;  // how long a status message stays
  static constexpr double kStateMarkPeriod = 10.0;  // seconds between the host's dirty marks while counting

  void DefineParameters();
  void LoadLanguageAtConstruction();
  void InstallEditorFunctions();
  void SetStatus(const char* key);
  // The person's name of a fresh instance: USER, else USERNAME, else "Me".
  static std::string DefaultPersonName();
  // The user changed the saved state here (work log, names, album link, logo, team file): the host hears of it from
  // the idle step, so that a DAW closed after an hour of counting asks to save that hour.
  //
  // It also ends the keeping of a refused newer state (a state of a newer version is refused, yet saved back as it
  // came, so that opening a project in an older version loses nothing of it). Until the user changes something in
  // this instance the host saves those bytes; from the first change on, this instance's own state, since the user has
  // taken up the instance as it is. What counts as a change:
  //  - a parameter's value changed, whoever set it: the host, its generic view or automation, the editor (the
  //    framework sees these itself, the VST3 bypass included);
  //  - an edit through the editor that changes the saved state: a comment, the person's name, a typed project name,
  //    the song title, unlinking the team file or the album, forgetting the logo, resetting the work log;
  //  - time counted by this instance;
  //  - a state restored successfully (it replaces everything).
  // What does not count: the project name taken from the DAW's window title (no act of the user, and it comes within
  // seconds of any load), opening, resizing or closing the editor, moving between its pages, opening the album table,
  // and the language, which is no part of the project.
  void NoteStateChange() {
    stateChangePending = true;
    DropKeptState();
  }
  // The saved state changed by itself (the project name following the DAW's window): the host hears of it, and a
  // kept newer state stays.
  void NoteAutomaticStateChange() { stateChangePending = true; }
  // At the end of a full idle step: tells the host of noted changes, at most every kStateMarkPeriod while this
  // instance counts, at once otherwise and when a counting span has just closed.
  void InformHostOfChanges(double now, bool counting, bool spanClosed);
  double ParamValue(int index) const { return GetParam(index)->Value(); }

  // ProjectState, under projectMutex.
  mutable std::mutex projectMutex;
  ProjectState project;

  // Album state, under albumLink.mutex.
  AlbumLink albumLink;
  std::string rememberedAlbumPath;
  // The album page's data as last made, and what it was made from (under albumLink.mutex).
  struct AlbumPageCache {
    bool made = false;
    std::uint64_t changes = 0;
    std::string projectName;
    std::string rememberedAlbumPath;
    AlbumSnapshot snapshot;
  };
  mutable AlbumPageCache albumPageCache;

  // User-interface members: main thread only, no lock.
  std::string logoPath;
  PdfLogoImage logoImage;
  bool nameLocked = false;
  bool customName = false;
  bool nameFromDawSeen = true;
  bool overlayOpen = false;
  bool compact = false;
  float pendingScale = 0.0f;
  OverlayPage overlayPage = OverlayPage::Settings;
  bool languageListOpen = false;
  double lastTick = -1.0;
  double lastNamePoll = -1.0;
  const char* statusText = nullptr;
  double statusExpiry = 0.0;
  bool stateChangePending = false;
  double lastStateMark = -1.0e9;  // steady-clock seconds of the host's last dirty mark
  int lastStatusCode = kStatusPaused;
  bool lastCounts = false;
};

}  // namespace korvelin
