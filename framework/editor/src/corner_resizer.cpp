#include "fw/corner_resizer.h"

#include <algorithm>

#include "fw/graphics.h"

namespace fw {

CornerResizerControl::CornerResizerControl(const Rect& editorBounds, float size) : Control(editorBounds), size_(size) {
  PlaceInCorner(editorBounds.r, editorBounds.b, 1.0f);
}

void CornerResizerControl::PlaceInCorner(float width, float height, float scale) {
  // The grip keeps its size on screen: its side in design units shrinks as the scale grows.
  const float s = size_ / std::max(scale, 0.1f);
  const Rect r{width - s + 1.0f, height - s + 1.0f, width - 1.0f, height - 1.0f};
  SetTargetRECT(r);
  SetRECT(r);  // keeps the mouse-over flag: a drag rescales the editor under the pointer
}

void CornerResizerControl::OnMouseDown(float x, float y, const MouseMod&) {
  Graphics* ui = GetUI();
  if (ui == nullptr) return;
  dragging_ = true;
  const float scale = ui->DrawScale();
  offsetX_ = static_cast<float>(ui->Width()) * scale - x * scale;
  offsetY_ = static_cast<float>(ui->Height()) * scale - y * scale;
  SetDirty(false);
}

void CornerResizerControl::OnMouseDrag(float x, float y, float, float, const MouseMod&) {
  Graphics* ui = GetUI();
  if (ui == nullptr || !dragging_) return;
  // Positions arrive in design units at the current scale; the window's corner follows the pointer in pixels.
  const float scale = ui->DrawScale();
  const float w = static_cast<float>(ui->Width());
  const float h = static_cast<float>(ui->Height());
  const float sx = (x * scale + offsetX_) / w;
  const float sy = (y * scale + offsetY_) / h;
  const float wanted = std::clamp(std::max(sx, sy), ui->MinScale(), ui->MaxScale());
  if (wanted != scale) ui->Resize(ui->Width(), ui->Height(), wanted, true);
}

void CornerResizerControl::OnMouseUp(float, float, const MouseMod&) {
  dragging_ = false;
  SetDirty(false);
}

void CornerResizerControl::OnMouseOver(float x, float y, const MouseMod& mod) {
  Graphics* ui = GetUI();
  if (ui != nullptr && !GetMouseIsOver()) {
    previousCursor_ = ui->GetMouseCursor();
    ui->SetMouseCursor(Cursor::kSizeNWSE);
  }
  Control::OnMouseOver(x, y, mod);
}

void CornerResizerControl::OnMouseOut() {
  if (GetUI() != nullptr && GetMouseIsOver()) GetUI()->SetMouseCursor(previousCursor_);
  Control::OnMouseOut();
}

void CornerResizerControl::OnMouseDblClick(float, float, const MouseMod&) {
  Graphics* ui = GetUI();
  if (ui != nullptr) ui->Resize(ui->Width(), ui->Height(), 1.0f, true);
}

}  // namespace fw
