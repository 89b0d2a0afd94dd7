/*
 * Draws the resize grip at the control's bottom-right corner, coloured by drag and hover, using
 * the interface's draw scale or 1 without one.
 */
#include "editor/resize_grip_control.h"

#include "editor/faces.h"
#include "fw/graphics.h"

namespace korvelin {

void ResizeGripControl::Draw(vg::Context& vg) {
  const fw::Graphics* ui = GetUI();
  const float scale = ui != nullptr ? ui->DrawScale() : 1.0f;
  DrawResizeGripFace(vg, GetRECT().r, GetRECT().b, gripSize_, scale, IsDragging(), GetMouseIsOver());
}

}  // namespace korvelin
