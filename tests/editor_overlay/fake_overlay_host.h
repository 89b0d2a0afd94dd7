/*
 * Stands in for the plug-in behind the overlay in tests. FillViewState lays the test's prepared
 * model over the control's view state but restores the control's own page, scroll, menu, hover and
 * language-list fields, so a test can change the model between draws without moving the user's
 * place. Each operation appends one readable string to calls. Take hands that list over and
 * empties it, so a test sees exactly the calls one click caused. Rows builds work-log rows with
 * varied persons, comments and one deleted row.
 */
#pragma once
// An OverlayHost that fills the page model from a prepared record and writes down every operation it is asked for.

#include <string>
#include <vector>

#include "korvelin/overlay_host.h"

namespace overlay_test {

class FakeHost : public korvelin::OverlayHost {
 public:
  // The contents FillViewState copies in; its interaction fields are ignored.
  korvelin::OverlayViewState model;
  // One string per host operation in call order, with the arguments formatted in, e.g.
  // "SetLogCellText row2 5 [vocals]"; only Take empties it.
  std::vector<std::string> calls;
  // Incremented once per FillViewState call, so a test can count refills.
  int fills = 0;

  void FillViewState(korvelin::OverlayViewState& vs) override {
    ++fills;
    // The incoming state is copied first because the next assignment overwrites every field; the
    // interaction fields listed below are then restored from that copy, so only model fields
    // change.
    const korvelin::OverlayViewState own = vs;
    vs = model;
    vs.page = own.page;
    vs.logScroll = own.logScroll;
    vs.showDeleted = own.showDeleted;
    vs.albumScroll = own.albumScroll;
    vs.exportMenuOpen = own.exportMenuOpen;
    vs.hoverCode = own.hoverCode;
    vs.hoverIndex = own.hoverIndex;
    vs.hoverColumn = own.hoverColumn;
    vs.languageListOpen = own.languageListOpen;
  }
  void SelectPage(int page) override { Log("SelectPage " + std::to_string(page)); }
  void CloseOverlay(korvelin::OverlayViewState&) override { Log("CloseOverlay"); }
  void SetLogCellText(const std::string& rowId, int column, const std::string& text) override {
    Log("SetLogCellText " + rowId + " " + std::to_string(column) + " [" + text + "]");
  }
  void DeleteLogEntry(const korvelin::WorkLogEntry& entry) override { Log("DeleteLogEntry " + entry.id); }
  void AddLogEntry(korvelin::OverlayViewState&) override { Log("AddLogEntry"); }
  void SetPersonName(const std::string& text) override { Log("SetPersonName [" + text + "]"); }
  void CreateTeamFile(korvelin::OverlayViewState&) override { Log("CreateTeamFile"); }
  void JoinTeamFile(korvelin::OverlayViewState&) override { Log("JoinTeamFile"); }
  void UnlinkTeamFile(korvelin::OverlayViewState&) override { Log("UnlinkTeamFile"); }
  void NewAlbumTable(korvelin::OverlayViewState&) override { Log("NewAlbumTable"); }
  void ChooseAlbumTable(korvelin::OverlayViewState&) override { Log("ChooseAlbumTable"); }
  void AddToAlbumTable(korvelin::OverlayViewState&) override { Log("AddToAlbumTable"); }
  void OpenAlbumTable(korvelin::OverlayViewState&) override { Log("OpenAlbumTable"); }
  void ExportAlbumCsv(korvelin::OverlayViewState&) override { Log("ExportAlbumCsv"); }
  void UnlinkAlbumTable(korvelin::OverlayViewState&) override { Log("UnlinkAlbumTable"); }
  void SetSongTitle(const std::string& text) override { Log("SetSongTitle [" + text + "]"); }
  void ChoosePdfLogo(korvelin::OverlayViewState&) override { Log("ChoosePdfLogo"); }
  void ClearPdfLogo(korvelin::OverlayViewState&) override { Log("ClearPdfLogo"); }
  void Export(int item, bool alternative) override {
    Log("Export " + std::to_string(item) + (alternative ? " alt" : ""));
  }
  void SetLanguage(int language) override { Log("SetLanguage " + std::to_string(language)); }
  void SetLanguageListOpen(bool open) override {
    // Unlike the other operations this one also changes state, because LanguageListOpen answers
    // from listOpen and must follow the last call.
    listOpen = open;
    Log(std::string("SetLanguageListOpen ") + (open ? "1" : "0"));
  }
  bool LanguageListOpen() const override { return listOpen; }
  bool listOpen = false;  // the host's record of the language list

  // The calls since the last Take, then forgets them.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // The swap leaves calls empty without copying, so the next Take returns only later calls.
    out.swap(calls);
    return out;
  }

 private:
  void Log(std::string call) { calls.push_back(std::move(call)); }
};

// n work-log rows "row0".."row<n-1>" with a person, times an hour apart and a comment on every other row.
inline std::vector<korvelin::WorkLogEntry> Rows(int n) {
  std::vector<korvelin::WorkLogEntry> rows;
  for (int i = 0; i < n; ++i) {
    korvelin::WorkLogEntry e;
    e.id = "row" + std::to_string(i);
    // Rows 0, 3, 6 and so on have no person; all others are "Mara".
    e.person = i % 3 == 0 ? "" : "Mara";
    // Each row starts 3600 s before the previous one and lasts 1800 s plus 125 s per index, e.g.
    // row 3 lasts 1800 + 375 = 2175 s.
    e.start = 1741165200.0 - 3600.0 * i;
    e.end = e.start + 1800.0 + 125.0 * i;
    e.comment = i % 2 == 0 ? "mix, second pass" : "";
    // Only row 2 is deleted, so any list of three or more rows holds exactly one deleted row.
    e.deleted = i == 2;
    rows.push_back(e);
  }
  return rows;
}

}  // namespace overlay_test
