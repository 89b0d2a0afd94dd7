#include "editor/display_drawing.h"
#include "editor/display_model.h"
#include "fw/graphics.h"
#include "fw/text_entry.h"
#include "language/language_setting.h"
#include "vg/context.h"

namespace korvelin {

namespace {
// Where the project card draws the name: one line about y 151, or two about 140 and 162.
constexpr fw::Rect kProjectNameLines{604.0f, 122.0f, 788.0f, 174.0f};
}  // namespace

DisplayControl::DisplayControl(const fw::Rect& bounds)
    : fw::Control(bounds), language_(LanguageSetting().load()) {
  SetIgnoreMouse(true);
}

void DisplayControl::SetModel(const DisplayModel& next) {
  fw::Graphics* ui = GetUI();
  // The language is process-wide: another instance's editor may have changed it, and every control's texts with it.
  const int language = LanguageSetting().load();
  if (ui != nullptr && language != language_) {
    language_ = language;
    ui->SetAllControlsDirty();
  }
  if (ui == nullptr || IsDirty() || IsHidden() || !SameDisplayLayout(model_, next)) {
    model_ = next;
    SetDirty(false);
    return;
  }
  vg::Context& vg = ui->GetDrawContext();
  const std::vector<DisplayPart> before = DisplayParts(vg, model_);
  const std::vector<DisplayPart> after = DisplayParts(vg, next);
  model_ = next;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i].key != after[i].key) SetDirtyArea(before[i].area.Union(after[i].area));
  }
}

void DisplayControl::Draw(vg::Context& vg) {
  DisplayModel m = model_;
  const fw::TextEntry* entry = GetUI() != nullptr ? GetUI()->GetTextEntry() : nullptr;
  m.nameEntryOpen = entry != nullptr && entry->GetRect().Intersects(kProjectNameLines);
  vg.Save();
  if (m.compact) {
    DrawCompactDisplay(vg, m);
  } else {
    DrawDisplayFrame(vg, m);
    // While the overlay is open it covers the content area.
    if (!m.overlayOpen) DrawDisplayContent(vg, m);
  }
  vg.Restore();
}

}  // namespace korvelin
