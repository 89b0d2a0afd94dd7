// Turning the page flags into what the editor shows: groups shown or hidden, the size of the view, the view switches.
#include "editor/display_model.h"
#include "editor/layout.h"
#include "fw/graphics.h"
#include "korvelin/korvelin.h"

namespace korvelin {

// The group flags follow from overlayOpen, compact, overlayPage and languageListOpen; a compact
// view hides the main group and the overlay even while overlayOpen is set, and every control is
// then marked dirty so the whole editor is drawn again.
void Korvelin::UpdatePageVisibility() {
  fw::EditorView* editor = GetEditor();
  if (editor == nullptr) return;
  if (auto* ui = dynamic_cast<fw::Graphics*>(editor)) {
    const bool showOverlay = overlayOpen && !compact;
    const bool showSettings = showOverlay && overlayPage == OverlayPage::Settings && !languageListOpen;
    ui->ForControlInGroup(kGroupMain, [&](fw::Control& c) { c.Hide(showOverlay || compact); });
    // The name field belongs to the project panel, which the earnings replace.
    if (fw::Control* name = ui->GetControlWithTag(kTagProjectName); name != nullptr && EarningsShown()) name->Hide(true);
    ui->ForControlInGroup(kGroupOverlay, [&](fw::Control& c) { c.Hide(!showOverlay); });
    ui->ForControlInGroup(kGroupSettings, [&](fw::Control& c) { c.Hide(!showSettings); });
  }
  // Runs even when the editor is no Graphics, so the window size still follows compact.
  ApplyEditorSize();
  editor->SetAllControlsDirty();
}

// Resizes only when the size differs and keeps the current draw scale, then stretches the display
// over the view and shows only the switch to the other view.
void Korvelin::ApplyEditorSize() {
  fw::EditorView* editor = GetEditor();
  if (editor == nullptr) return;
  const int width = compact ? kCompactWidth : kFullWidth;
  const int height = compact ? kCompactHeight : kFullHeight;
  if (editor->Width() != width || editor->Height() != height) editor->Resize(width, height, editor->DrawScale(), true);

  auto* ui = dynamic_cast<fw::Graphics*>(editor);
  if (ui == nullptr) return;
  fw::Control* display = ui->GetControlWithTag(kTagDisplay);
  if (display != nullptr) {
    // Read after the resize, so the display covers the new size.
    display->SetTargetAndDrawRECTs({0.0f, 0.0f, static_cast<float>(ui->Width()), static_cast<float>(ui->Height())});
  }
  if (fw::Control* toCompact = ui->GetControlWithTag(kTagCompactSwitch)) toCompact->Hide(compact);
  if (fw::Control* toFull = ui->GetControlWithTag(kTagFullSwitch)) toFull->Hide(!compact);
  // The model's compact flag is set here as well as by the refresh, so the display matches the new
  // size before that refresh.
  if (auto* displayControl = dynamic_cast<DisplayControl*>(display)) displayControl->Model().compact = compact;
}

void Korvelin::OpenSettings() {
  overlayOpen = true;
  languageListOpen = false;
  statusText = nullptr;  // its expiry stays: nothing reads it without a text
  UpdatePageVisibility();
}

void Korvelin::ShowCompactView() {
  overlayOpen = false;
  languageListOpen = false;
  compact = true;
  UpdatePageVisibility();
}

// overlayOpen is left as it is: ShowCompactView cleared it, but OpenSettings while compact sets
// it, and the overlay then shows once the full view returns.
void Korvelin::ShowFullView() {
  compact = false;
  languageListOpen = false;
  UpdatePageVisibility();
}

}  // namespace korvelin
