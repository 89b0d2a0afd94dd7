/*
 * The control base keeps its rects, its clamped value and its flags, and reports changes to the
 * Graphics it was attached to. Moving a control queues its old draw rect as a dirty area and flags
 * the control itself. SetDirty with applyValue passes the value on to the Graphics' delegate.
 * Hiding or showing a control makes the whole editor dirty. Until Attach sets ui_, changes only
 * set the control's own flags.
 */
#include "fw/control.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "fw/graphics.h"

namespace fw {

Control::Control(const Rect& bounds, int paramIdx) : drawRect_(bounds), hitRect_(bounds), paramIdx_(paramIdx) {}

// Marks the control dirty, so it is drawn in the first frame after it joins a Graphics.
void Control::Attach(Graphics* ui, int tag, std::string group) {
  ui_ = ui;
  tag_ = tag;
  group_ = std::move(group);
  dirty_ = true;
}

void Control::SetRECT(const Rect& r) {
  // The old draw rect is queued before it is replaced, so the area the control leaves is erased.
  // False keeps a move from reaching the delegate as a value change.
  if (ui_ != nullptr) ui_->AddDirtyArea(drawRect_);
  drawRect_ = r;
  SetDirty(false);
}

void Control::SetTargetAndDrawRECTs(const Rect& r) {
  if (ui_ != nullptr) ui_->AddDirtyArea(drawRect_);
  drawRect_ = r;
  hitRect_ = r;
  mouseIsOver_ = false;
  OnResize();
  SetDirty(false);
}

void Control::SetValue(double normalized) {
  if (std::isnan(normalized)) return;
  // Infinities clamp as well: -0.2 becomes 0, 1.5 becomes 1, and 0.4 stays 0.4.
  value_ = normalized < 0.0 ? 0.0 : (normalized > 1.0 ? 1.0 : normalized);
}

void Control::SetDirty(bool applyValue) {
  dirty_ = true;
  // The value reaches the delegate only when the control has a parameter, a Graphics and a
  // delegate. Otherwise this only flags a redraw.
  if (applyValue && paramIdx_ != kNoParameter && ui_ != nullptr && ui_->GetDelegate() != nullptr) {
    ui_->GetDelegate()->SetParameterFromUI(paramIdx_, value_);
  }
}

void Control::SetDirtyArea(const Rect& area) {
  if (hidden_ || ui_ == nullptr) return;
  // Intersects the area with the draw rect. For example, area (0,0,50,50) on a control at
  // (20,20,100,100) gives (20,20,50,50). A disjoint area gives an empty rect, which AddDirtyArea
  // drops.
  const Rect within{std::max(area.l, drawRect_.l), std::max(area.t, drawRect_.t), std::min(area.r, drawRect_.r),
                    std::min(area.b, drawRect_.b)};
  ui_->AddDirtyArea(within);
}

void Control::Hide(bool hide) {
  if (hidden_ == hide) return;
  hidden_ = hide;
  if (hide) mouseIsOver_ = false;
  dirty_ = true;
  OnHiddenChanged();
  // A hidden control leaves a hole that the controls under it must fill.
  if (ui_ != nullptr) ui_->SetAllControlsDirty();
}

void Control::SetDisabled(bool disable) {
  if (disabled_ == disable) return;
  disabled_ = disable;
  dirty_ = true;
}

void Control::OnMouseDown(float, float, const MouseMod&) {}
void Control::OnMouseUp(float, float, const MouseMod&) {}
void Control::OnMouseDrag(float, float, float, float, const MouseMod&) {}
void Control::OnMouseWheel(float, float, const MouseMod&, float) {}

void Control::OnMouseOver(float, float, const MouseMod&) {
  if (!mouseIsOver_) {
    mouseIsOver_ = true;
    SetDirty(false);
  }
}

void Control::OnMouseOut() {
  if (mouseIsOver_) {
    mouseIsOver_ = false;
    SetDirty(false);
  }
}

// The default is applied through SetDirty(true), so the delegate writes the parameter.
void Control::OnMouseDblClick(float, float, const MouseMod&) {
  if (paramIdx_ == kNoParameter || ui_ == nullptr || ui_->GetDelegate() == nullptr) return;
  SetValue(ui_->GetDelegate()->DefaultNormalizedValue(paramIdx_));
  SetDirty(true);
}

void Control::OnTextEntryCompletion(const char*, int) {}
void Control::Draw(vg::Context&) {}

}  // namespace fw
