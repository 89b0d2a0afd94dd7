#include "editor/display_drawing.h"
#include "editor/display_model.h"
#include "fw/graphics.h"
#include "language/language_setting.h"
#include "vg/context.h"

namespace korvelin {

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
  vg.Save();
  if (model_.compact) {
    DrawCompactDisplay(vg, model_);
  } else {
    DrawDisplayFrame(vg, model_);
    // While the overlay is open it covers the content area.
    if (!model_.overlayOpen) DrawDisplayContent(vg, model_);
  }
  vg.Restore();
}

}  // namespace korvelin
