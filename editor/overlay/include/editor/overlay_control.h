#pragma once
// The overlay control: the four overlay pages over the main display. It keeps the overlay's own interaction state
// (page, scrolls, open menus, hover), lets the plug-in fill the rest of the page model when the display refreshes and
// after each of its events, and turns clicks, movement, the wheel and typed text into that state and into
// OverlayHost calls. What looks different after a fill is drawn again, and nothing else.
// [main-thread]: created by the editor layout, used on the user-interface thread only. The host is borrowed and
// outlives the editor window.

#include <string>
#include <vector>

#include "editor/overlay_hit_test.h"
#include "fw/editor_types.h"
#include "fw/control.h"
#include "korvelin/overlay_host.h"

namespace korvelin {

// The value index handed to the framework's text entry and back to OnTextEntryCompletion. 0 belongs to the
// project-name field of the main page.
inline constexpr int kTextEntryPersonName = 1;
inline constexpr int kTextEntrySongTitle = 2;
inline constexpr int kTextEntryLogCell = 100;  // + the work-log column

class OverlayControl : public fw::Control {
 public:
  // host may be null (an editor without a plug-in): the overlay then draws the defaults and clicks call nothing.
  OverlayControl(OverlayHost* host, const fw::Rect& bounds);

  // The display refresh's step while the overlay shows: the page model filled again, what changed drawn again.
  void Refresh();

  void OnMouseDown(float x, float y, const fw::MouseMod& mod) override;
  void OnMouseWheel(float x, float y, const fw::MouseMod& mod, float delta) override;
  void OnMouseOver(float x, float y, const fw::MouseMod& mod) override;
  void OnMouseOut() override;
  void OnTextEntryCompletion(const char* text, int valIdx) override;
  void OnHiddenChanged() override;
  // Draws the page model of the last fill (a control never filled, or just shown, fills first).
  void Draw(vg::Context& vg) override;

  // The element under a point as the next click would see it: the last drawn contents with the current
  // interaction state.
  OverlayHitResult HitTest(float x, float y);

  const OverlayViewState& UiState() const { return uiState_; }
  const OverlayViewState& Snapshot() const { return snapshot_; }
  // The work-log rows of the model drawn: those the fill copied, around the scroll position.
  const std::vector<WorkLogEntry>& DrawnRows() const { return snapshot_.logRows; }
  const std::string& EditingRowId() const { return editingRowId_; }

 private:
  void StartCellEdit(int row, int column);
  void OpenTextEntry(const fw::Rect& rect, float size, const std::string& text, int kind);
  // The host's fill of a copy of the interaction state (the defaults when there is no host).
  OverlayViewState FilledState() const;
  // A fill that also brings the work-log scroll within the rows there are.
  OverlayViewState Fill();
  // Fills again and asks for a redraw of what looks different.
  void Update();
  // Takes the host's record of the language list, which others may have closed since (a view switch, the settings
  // button, a new editor).
  void FollowLanguageList();

  OverlayHost* host_;
  OverlayViewState snapshot_;  // the page model drawn, with the interaction state of the last fill
  OverlayViewState uiState_;
  std::string editingRowId_;
  bool filled_ = false;  // snapshot_ is up to date with the plug-in (false before the first fill and while hidden)
};

// The areas of the overlay (design units) whose drawing differs between two page models: none when they look the
// same; the lines, total, time per person and hovered elements that changed when only those did; else the whole
// overlay.
std::vector<fw::Rect> OverlayDamage(const OverlayViewState& drawn, const OverlayViewState& next);

}  // namespace korvelin
