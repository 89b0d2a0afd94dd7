// Mouse routing of the editor base: the grip first, then the controls from the last attached to the first; the
// release and drags to the control that took the press.
#include "fw/graphics.h"

namespace fw {

namespace {

bool TakesMouse(const Control& c, float x, float y) {
  return !c.IsHidden() && !c.IsDisabled() && !c.GetIgnoreMouse() && c.IsHit(x, y);
}

}  // namespace

Control* Graphics::HitTest(float x, float y) const {
  if (!GetBounds().Contains(x, y)) return nullptr;
  if (grip_ != nullptr && TakesMouse(*grip_, x, y)) return grip_.get();
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if (TakesMouse(**it, x, y)) return it->get();
  }
  return nullptr;
}

void Graphics::SetMouseOver(Control* control, float x, float y, const MouseMod& mod) {
  if (mouseOver_ != nullptr && mouseOver_ != control) mouseOver_->OnMouseOut();
  mouseOver_ = control;
  if (control != nullptr) control->OnMouseOver(x, y, mod);
}

void Graphics::OnMouseDown(float x, float y, const MouseMod& mod) {
  if (entry_ != nullptr) {
    if (entry_->GetRect().Contains(x, y)) return;  // a click inside the entry keeps editing
    EndTextEntry(true);                            // a click elsewhere takes the focus away
  }
  Control* target = HitTest(x, y);
  captured_ = target;
  if (target != nullptr) target->OnMouseDown(x, y, mod);
}

void Graphics::OnMouseUp(float x, float y, const MouseMod& mod) {
  Control* target = captured_;
  captured_ = nullptr;
  if (target != nullptr) target->OnMouseUp(x, y, mod);
  // The pointer may have left the pressed control while the button was held.
  OnMouseMove(x, y, mod);
}

void Graphics::OnMouseDrag(float x, float y, float dx, float dy, const MouseMod& mod) {
  if (captured_ != nullptr) captured_->OnMouseDrag(x, y, dx, dy, mod);
}

void Graphics::OnMouseMove(float x, float y, const MouseMod& mod) {
  if (captured_ != nullptr) return;  // no over / out changes during a press
  SetMouseOver(HitTest(x, y), x, y, mod);
}

void Graphics::OnMouseLeave() {
  if (captured_ != nullptr) return;
  if (mouseOver_ != nullptr) mouseOver_->OnMouseOut();
  mouseOver_ = nullptr;
}

void Graphics::OnMouseWheel(float x, float y, float delta, const MouseMod& mod) {
  // An open entry stays where it opened while the wheel scrolls what lies under it: it is confirmed first.
  EndTextEntry(true);
  if (Control* target = HitTest(x, y)) target->OnMouseWheel(x, y, mod, delta);
}

void Graphics::OnMouseDblClick(float x, float y, const MouseMod& mod) {
  if (entry_ != nullptr) {
    if (entry_->GetRect().Contains(x, y)) return;
    EndTextEntry(true);
  }
  if (Control* target = HitTest(x, y)) target->OnMouseDblClick(x, y, mod);
}

}  // namespace fw
