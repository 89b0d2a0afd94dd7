// The plug-in's language glue: the choice read at construction and the one the settings page makes.
#include "korvelin/korvelin.h"
#include "language/language_file.h"

namespace korvelin {

void Korvelin::LoadLanguageAtConstruction() {
  LoadLanguageSetting(LanguageFilePath());
}

void Korvelin::SetLanguage(int language) {
  SaveLanguageSetting(language, LanguageFilePath());
  if (fw::EditorView* editor = GetEditor()) editor->SetAllControlsDirty();
}

}  // namespace korvelin
