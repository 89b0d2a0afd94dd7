#pragma once
// The overlay pages' model and the plug-in's interface for them. The overlay control draws from an
// OverlayViewState and changes the plug-in only through OverlayHost.
//
// Threads: [main-thread]. OverlayHost operations are called on the user-interface thread only.

#include <string>
#include <vector>

#include "korvelin/work_log.h"

namespace korvelin {

enum class OverlayPage : int { Settings = 0, WorkLog = 1, Team = 2, Album = 3 };

// The element of the overlay under a point.
enum class OverlayHit : int {
  None,
  Tab,
  Close,
  LogCell,
  LogDelete,
  LogAdd,
  LogShowDeleted,
  LogExport,
  ExportItem,
  ExportItemAlt,
  TeamName,
  TeamCreate,
  TeamJoin,
  TeamUnlink,
  LogoChoose,
  LogoClear,
  LanguageField,
  LanguageItem,
  AlbumNew,
  AlbumChoose,
  AlbumAddTo,
  AlbumOpen,
  AlbumCsv,
  AlbumUnlink,
  SongTitle,
};

struct PersonSeconds {
  std::string name;
  double seconds = 0.0;

  friend bool operator==(const PersonSeconds&, const PersonSeconds&) = default;
};

struct AlbumPageRow {
  std::string title;
  double seconds = 0.0;
  bool current = false;  // this plug-in's own song

  friend bool operator==(const AlbumPageRow&, const AlbumPageRow&) = default;
};

// What the pages show (filled by OverlayHost::FillViewState) and the overlay control's own interaction state (page,
// scrolls, menus, hover, the rows it wants), which FillViewState never touches.
struct OverlayViewState {
  bool countdown = true;
  OverlayPage page = OverlayPage::Settings;
  // The work-log entries the page lists, the last entry of the log first: logRowCount of them in all, of which
  // logRows holds the ones from place logRowsFirst on (all of them while logRowCount is -1).
  std::vector<WorkLogEntry> logRows;
  int logRowsFirst = 0;
  int logRowCount = -1;
  // Interaction: how many listed entries from logScroll on the fill copies (a log may hold a million); -1: all.
  int logRowsWanted = -1;
  int logScroll = 0;
  bool showDeleted = false;
  double totalSeconds = 0.0;
  std::string personName;
  std::string teamFileText;
  std::string teamLabel;
  std::vector<PersonSeconds> timePerPerson;
  std::string albumName;
  std::string albumLocation;
  std::string albumNote;
  std::string songTitle;
  std::string rememberedAlbumName;
  std::vector<AlbumPageRow> albumRows;
  double albumTotalSeconds = 0.0;
  int albumScroll = 0;
  std::string pdfLogoName;
  int dateFormat = 0;
  bool exportMenuOpen = false;
  OverlayHit hoverCode = OverlayHit::None;
  int hoverIndex = -1;
  int hoverColumn = -1;
  const char* statusText = nullptr;  // a text key, translated when drawn
  bool languageListOpen = false;

  friend bool operator==(const OverlayViewState&, const OverlayViewState&) = default;
};

// The number of listed work-log entries, and the one at a place of that list (null when it was not copied).
int LogRowCount(const OverlayViewState& vs);
const WorkLogEntry* LogRowAt(const OverlayViewState& vs, int place);

class OverlayHost {
 public:
  virtual ~OverlayHost() = default;

  virtual void FillViewState(OverlayViewState& vs) = 0;
  virtual void SelectPage(int page) = 0;
  virtual void CloseOverlay(OverlayViewState& vs) = 0;
  virtual void SetLogCellText(const std::string& rowId, int column, const std::string& text) = 0;
  virtual void DeleteLogEntry(const WorkLogEntry& entry) = 0;
  virtual void AddLogEntry(OverlayViewState& vs) = 0;
  virtual void SetPersonName(const std::string& text) = 0;
  virtual void CreateTeamFile(OverlayViewState& vs) = 0;
  virtual void JoinTeamFile(OverlayViewState& vs) = 0;
  virtual void UnlinkTeamFile(OverlayViewState& vs) = 0;
  virtual void NewAlbumTable(OverlayViewState& vs) = 0;
  virtual void ChooseAlbumTable(OverlayViewState& vs) = 0;
  virtual void AddToAlbumTable(OverlayViewState& vs) = 0;
  virtual void OpenAlbumTable(OverlayViewState& vs) = 0;
  virtual void ExportAlbumCsv(OverlayViewState& vs) = 0;
  virtual void UnlinkAlbumTable(OverlayViewState& vs) = 0;
  virtual void SetSongTitle(const std::string& text) = 0;
  virtual void ChoosePdfLogo(OverlayViewState& vs) = 0;
  virtual void ClearPdfLogo(OverlayViewState& vs) = 0;
  virtual void Export(int item, bool alternative) = 0;
  virtual void SetLanguage(int language) = 0;
  virtual void SetLanguageListOpen(bool open) = 0;
  // Whether the language list is open: the plug-in's page flag is the one record of it, which the view switches,
  // the settings button and a new editor's layout close as well.
  virtual bool LanguageListOpen() const = 0;
};

}  // namespace korvelin
