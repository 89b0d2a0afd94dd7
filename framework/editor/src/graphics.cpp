#include "fw/graphics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace fw {

Graphics::Graphics(int width, int height, float scale) : width_(width), height_(height), scale_(scale) {}

Graphics::~Graphics() = default;

void Graphics::Resize(int width, int height, float scale, bool resizeHost) {
  if (width <= 0 || height <= 0 || !std::isfinite(scale) || scale <= 0.0f) return;
  width_ = width;
  height_ = height;
  scale_ = std::clamp(scale, minScale_, maxScale_);
  if (grip_ != nullptr) {
    grip_->PlaceInCorner(static_cast<float>(width_), static_cast<float>(height_), scale_);
  }
  SetAllControlsDirty();
  if (resizeHost && hostResize_) {
    hostResize_(static_cast<int>(std::ceil(static_cast<float>(width_) * scale_)),
                static_cast<int>(std::ceil(static_cast<float>(height_) * scale_)));
  }
}

void Graphics::SetAllControlsDirty() {
  allDirty_ = true;
  for (auto& c : controls_) c->dirty_ = true;
  if (grip_ != nullptr) grip_->dirty_ = true;
}

void Graphics::SetScaleConstraints(float lowest, float highest) {
  if (!(lowest > 0.0f) || !(highest >= lowest)) return;
  minScale_ = lowest;
  maxScale_ = highest;
}

Control* Graphics::AttachControl(std::unique_ptr<Control> control, int tag, std::string_view group) {
  if (control == nullptr) return nullptr;
  control->Attach(this, tag, std::string(group));
  controls_.push_back(std::move(control));
  return controls_.back().get();
}

void Graphics::AttachCornerResizer(std::unique_ptr<CornerResizerControl> grip, ResizeMode mode, bool) {
  if (grip == nullptr) return;
  if (captured_ == grip_.get()) captured_ = nullptr;
  if (mouseOver_ == grip_.get()) mouseOver_ = nullptr;
  grip_ = std::move(grip);
  grip_->Attach(this, kNoTag, {});
  grip_->PlaceInCorner(static_cast<float>(width_), static_cast<float>(height_), scale_);
  gripMode_ = mode;
}

Control* Graphics::GetControl(int index) const {
  if (index < 0 || index >= NControls()) return nullptr;
  return controls_[static_cast<std::size_t>(index)].get();
}

Control* Graphics::GetControlWithTag(int tag) const {
  if (tag == kNoTag) return nullptr;
  for (const auto& c : controls_) {
    if (c->GetTag() == tag) return c.get();
  }
  return nullptr;
}

void Graphics::ForControlInGroup(std::string_view group, const std::function<void(Control&)>& func) {
  for (auto& c : controls_) {
    if (c->GetGroup() == group) func(*c);
  }
}

void Graphics::ForAllControls(const std::function<void(Control&)>& func) {
  for (auto& c : controls_) func(*c);
}

void Graphics::SetControlValueFromParameter(int paramIdx, double normalized) {
  if (paramIdx == kNoParameter) return;
  for (auto& c : controls_) {
    if (c->GetParamIdx() == paramIdx && c->GetValue() != normalized) {
      c->SetValue(normalized);
      c->SetDirty(false);
    }
  }
}

bool Graphics::LoadFont(std::string_view name, std::span<const std::uint8_t> bytes) {
  return vg_.CreateFontMem(name, bytes) >= 0;
}

bool Graphics::IsDirty() const {
  return !DirtyRect().Empty();
}

Rect Graphics::DirtyRect() const {
  if (allDirty_) return GetBounds();
  Rect area;
  for (const auto& c : controls_) {
    if (c->IsDirty()) area = area.Union(c->GetRECT());  // a control just hidden must be erased too
  }
  if (grip_ != nullptr && grip_->IsDirty()) area = area.Union(grip_->GetRECT());
  if (entry_ != nullptr && entryDirty_) area = area.Union(entry_->GetRect());
  return area.Union(erase_);
}

Rect Graphics::Draw(vg::Image& target, float pixelRatio, bool all) {
  const Rect area = all ? GetBounds() : DirtyRect();
  if (area.Empty()) return {};
  vg_.BeginFrame(target, static_cast<float>(width_), static_cast<float>(height_), pixelRatio);
  vg_.Scissor(area.l, area.t, area.W(), area.H());
  vg_.BeginPath();
  vg_.Rect(area.l, area.t, area.W(), area.H());
  vg_.FillColor(background_);
  vg_.Fill();
  auto drawOne = [this, &area](Control& c) {
    c.dirty_ = false;
    if (c.IsHidden() || !c.GetRECT().Intersects(area)) return;
    vg_.Save();
    c.Draw(vg_);
    vg_.Restore();
  };
  for (auto& c : controls_) drawOne(*c);
  if (grip_ != nullptr) drawOne(*grip_);
  if (entry_ != nullptr) {
    vg_.Save();
    entry_->Draw(vg_);
    vg_.Restore();
  }
  entryDirty_ = false;
  allDirty_ = false;
  erase_ = {};
  vg_.EndFrame();
  return area;
}

void Graphics::CreateTextEntry(Control& control, const TextStyle& style, const Rect& rect, std::string_view text,
                               int valIdx) {
  if (entry_ != nullptr) EndTextEntry(true);
  entry_ = std::make_unique<TextEntry>(style, rect, text, valIdx);
  entryOwner_ = &control;
  entryDirty_ = true;
}

void Graphics::EndTextEntry(bool confirm) {
  if (entry_ == nullptr) return;
  // The entry is gone before the control hears of it, so a completion handler may open a new one.
  std::unique_ptr<TextEntry> entry = std::move(entry_);
  Control* owner = entryOwner_;
  entryOwner_ = nullptr;
  erase_ = erase_.Union(entry->GetRect());  // what lay under the entry is drawn again
  if (confirm && owner != nullptr) owner->OnTextEntryCompletion(entry->Text().c_str(), entry->ValIdx());
}

bool Graphics::OnKeyDown(Key key) {
  if (entry_ == nullptr) return false;
  const TextEntry::Outcome outcome = entry_->OnKey(key);
  entryDirty_ = true;
  if (outcome != TextEntry::Outcome::kEditing) EndTextEntry(outcome == TextEntry::Outcome::kConfirmed);
  return true;
}

bool Graphics::OnTextInput(std::string_view utf8) {
  if (entry_ == nullptr) return false;
  entry_->Insert(utf8);
  entryDirty_ = true;
  return true;
}

void Graphics::OnFocusLost() {
  EndTextEntry(true);
}

}  // namespace fw
