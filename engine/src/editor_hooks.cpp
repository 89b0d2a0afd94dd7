// The plug-in's side of the editor: what runs while no editor is open, and the language glue.
#include "korvelin/korvelin.h"
#include "language/language_file.h"

namespace korvelin {

void Korvelin::LoadLanguageAtConstruction() { LoadLanguageSetting(LanguageFilePath()); }

void Korvelin::InstallEditorFunctions() {
  // The editor installs its window and layout functions here once it exists; without them no editor opens.
}

void Korvelin::RefreshDisplay(int, bool, const std::uint8_t*) {
  if (GetEditor() == nullptr) return;
}

void Korvelin::UpdatePageVisibility() {
  fw::EditorView* editor = GetEditor();
  if (editor == nullptr) return;
  int width = compact ? 330 : 840;
  int height = compact ? 96 : 468;
  if (editor->Width() != width || editor->Height() != height) editor->Resize(width, height, editor->DrawScale(), true);
}

void Korvelin::SetLanguage(int language) {
  SaveLanguageSetting(language, LanguageFilePath());
  if (fw::EditorView* editor = GetEditor()) editor->SetAllControlsDirty();
}

}  // namespace korvelin
