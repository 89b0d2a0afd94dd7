#include "editor/display_drawing.h"
#include "editor/display_model.h"
#include "vg/context.h"

namespace korvelin {

DisplayControl::DisplayControl(const fw::Rect& bounds) : fw::Control(bounds) { SetIgnoreMouse(true); }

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
