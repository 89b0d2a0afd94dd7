#pragma once
// The overlay control: the four overlay pages over the main display. It keeps the overlay's own interaction state
// (page, scrolls, open menus, hover), lets the plug-in fill the rest of the page model at every draw, and turns
// clicks, movement, the wheel and typed text into that state and into OverlayHost calls.
// [main-thread]: created by the editor layout, used on the user-interface thread only. The host is borrowed and
// outlives the editor window.

#include <string>
#include <vector>

#include "editor/overlay_hit_test.h"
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

  void OnMouseDown(float x, float y, const fw::MouseMod& mod) override;
  void OnMouseWheel(float x, float y, const fw::MouseMod& mod, float delta) override;
  void OnMouseOver(float x, float y, const fw::MouseMod& mod) override;
  void OnMouseOut() override;
  void OnTextEntryCompletion(const char* text, int valIdx) override;
  void Draw(vg::Context& vg) override;

  // The element under a point as the next click would see it: the last drawn contents with the current
  // interaction state.
  OverlayHitResult HitTest(float x, float y);

  const OverlayViewState& UiState() const { return uiState_; }
  const OverlayViewState& Snapshot() const { return snapshot_; }
  const std::vector<WorkLogEntry>& DrawnRows() const { return drawnRows_; }
  const std::string& EditingRowId() const { return editingRowId_; }

 private:
  void StartCellEdit(int row, int column);
  void OpenTextEntry(const fw::Rect& rect, float size, const std::string& text, int kind);
  // The host's fill of a copy of the interaction state (the defaults when there is no host).
  OverlayViewState FilledState() const;

  OverlayHost* host_;
  OverlayViewState snapshot_;
  OverlayViewState uiState_;
  std::vector<WorkLogEntry> drawnRows_;
  std::string editingRowId_;
};

}  // namespace korvelin
