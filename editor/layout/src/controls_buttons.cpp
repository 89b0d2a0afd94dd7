// The click areas, the start/stop and settings buttons and RESET.
#include <utility>

#include "editor/controls.h"
#include "editor/faces.h"
#include "fw/graphics.h"

namespace korvelin {

ClickAreaControl::ClickAreaControl(const Box& box, std::function<void()> action)
    : fw::Control(RectOf(box)), action_(std::move(action)) {}

void ClickAreaControl::OnMouseDown(float, float, const fw::MouseMod&) {
  // On the press: the view changes under the pointer, so a release would land on another view.
  if (action_) action_();
}

void ClickAreaControl::OnMouseOver(float x, float y, const fw::MouseMod& mod) {
  fw::Control::OnMouseOver(x, y, mod);
  if (GetUI() != nullptr) GetUI()->SetMouseCursor(fw::Cursor::kHand);
}

void ClickAreaControl::OnMouseOut() {
  if (GetUI() != nullptr) GetUI()->SetMouseCursor(fw::Cursor::kArrow);
  fw::Control::OnMouseOut();
}

void ClickAreaControl::Draw(vg::Context&) {}

MainButtonControl::MainButtonControl(const fw::Rect& drawRect, const Box& face, int paramIdx)
    : fw::Control(drawRect, paramIdx), face_(face) {
  SetTargetRECT(RectOf(face));
}

void MainButtonControl::OnMouseDown(float, float, const fw::MouseMod&) {
  pressed_ = true;
  SetDirty(false);
}

void MainButtonControl::OnMouseUp(float x, float y, const fw::MouseMod&) {
  pressed_ = false;
  // The framework gives the release to the control that took the press, wherever it happens: only a release on the
  // face counts, so a press can still be taken back by moving away.
  if (GetTargetRECT().Contains(x, y)) {
    SetValue(GetValue() > 0.5 ? 0.0 : 1.0);
    SetDirty(true);
  } else {
    SetDirty(false);
  }
}

void MainButtonControl::Draw(vg::Context& vg) {
  DrawMainButtonFace(vg, face_, GetValue() > 0.5, GetMouseIsOver(), pressed_);
}

SettingsButtonControl::SettingsButtonControl(const fw::Rect& drawRect, const Box& face, std::function<void()> action)
    : fw::Control(drawRect), face_(face), action_(std::move(action)) {
  SetTargetRECT(RectOf(face));
}

void SettingsButtonControl::OnMouseDown(float, float, const fw::MouseMod&) {
  pressed_ = true;
  SetDirty(false);
}

void SettingsButtonControl::OnMouseUp(float x, float y, const fw::MouseMod&) {
  pressed_ = false;
  if (GetTargetRECT().Contains(x, y) && action_) action_();
  SetDirty(false);
}

void SettingsButtonControl::Draw(vg::Context& vg) {
  DrawSettingsButtonFace(vg, face_, GetMouseIsOver(), pressed_);
}

ResetControl::ResetControl(const Box& box, std::function<void()> action)
    : fw::Control(RectOf(box)), face_(box), action_(std::move(action)) {}

void ResetControl::CountRefresh() {
  if (!armed_) return;
  if (++armedRefreshes_ > kArmedRefreshLimit) {
    armed_ = false;
    SetDirty(false);
  }
}

void ResetControl::OnMouseDown(float, float, const fw::MouseMod&) {
  if (armed_) {
    armed_ = false;
    if (action_) action_();
  } else {
    armed_ = true;
    armedRefreshes_ = 0;
  }
  SetDirty(false);
}

void ResetControl::Draw(vg::Context& vg) {
  DrawResetFace(vg, face_, armed_, GetMouseIsOver());
}

}  // namespace korvelin
