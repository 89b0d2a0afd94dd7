#include "editor/display_model.h"

namespace korvelin {

DisplayControl::DisplayControl(const fw::Rect& bounds) : fw::Control(bounds) { SetIgnoreMouse(true); }

void DisplayControl::Draw(vg::Context& /*vg*/) {}

}  // namespace korvelin
