/*
 * Graphics owns the controls, the corner grip and the text entry, records what needs drawing, and
 * redraws only that. Changes set allDirty_, the controls' dirty flags or entryDirty_, or add to
 * dirtyAreas_. DirtyAreas collects these, and Draw turns them into pixel boxes, merges them,
 * clears all dirty state and replays the frame for those boxes, skipping controls that reach none.
 * Keys and typed text go to the open entry, and EndTextEntry closes it before its owner hears of
 * the result.
 */
#include "fw/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace fw {

Graphics::Graphics(int width, int height, float scale) : width_(width), height_(height), scale_(scale) {}

Graphics::~Graphics() = default;

void Graphics::Resize(int width, int height, float scale, bool resizeHost) {
  // A non-positive size or a non-finite or non-positive scale leaves everything unchanged.
  if (width <= 0 || height <= 0 || !std::isfinite(scale) || scale <= 0.0f) return;
  width_ = width;
  height_ = height;
  // For example, with constraints 0.5 to 2, a scale of 3 becomes 2.
  scale_ = std::clamp(scale, minScale_, maxScale_);
  if (grip_ != nullptr) {
    grip_->PlaceInCorner(static_cast<float>(width_), static_cast<float>(height_), scale_);
  }
  SetAllControlsDirty();
  if (resizeHost && hostResize_) {
    // The pixel size rounds up: a width of 301 at scale 1.5 gives 451.5, which is sent as 452.
    hostResize_(static_cast<int>(std::ceil(static_cast<float>(width_) * scale_)),
                static_cast<int>(std::ceil(static_cast<float>(height_) * scale_)));
  }
}

void Graphics::SetAllControlsDirty() {
  allDirty_ = true;
  // The flags are written directly rather than through SetDirty, so no value reaches the delegate.
  for (auto& c : controls_) c->dirty_ = true;
  if (grip_ != nullptr) grip_->dirty_ = true;
}

void Graphics::SetScaleConstraints(float lowest, float highest) {
  // The negated comparisons also reject NaN. On bad input the old constraints stay. The current
  // scale is not re-clamped here; the next Resize applies the new range.
  if (!(lowest > 0.0f) || !(highest >= lowest)) return;
  minScale_ = lowest;
  maxScale_ = highest;
}

Control* Graphics::AttachControl(std::unique_ptr<Control> control, int tag, std::string_view group) {
  // A null control is not attached, and null is returned.
  if (control == nullptr) return nullptr;
  control->Attach(this, tag, std::string(group));
  controls_.push_back(std::move(control));
  return controls_.back().get();
}

void Graphics::AttachCornerResizer(std::unique_ptr<CornerResizerControl> grip, ResizeMode mode, bool) {
  if (grip == nullptr) return;
  // Clears the pointers to the old grip before the move destroys it, so that captured_ and
  // mouseOver_ do not dangle.
  if (captured_ == grip_.get()) captured_ = nullptr;
  if (mouseOver_ == grip_.get()) mouseOver_ = nullptr;
  grip_ = std::move(grip);
  grip_->Attach(this, kNoTag, {});
  // The new grip is placed for the current size and scale.
  grip_->PlaceInCorner(static_cast<float>(width_), static_cast<float>(height_), scale_);
  gripMode_ = mode;
}

Control* Graphics::GetControl(int index) const {
  if (index < 0 || index >= NControls()) return nullptr;
  return controls_[static_cast<std::size_t>(index)].get();
}

Control* Graphics::GetControlWithTag(int tag) const {
  // kNoTag never matches, even though every untagged control carries it.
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
    // Only controls whose value differs are changed. SetDirty(false) redraws them without sending
    // the value back to the delegate.
    if (c->GetParamIdx() == paramIdx && c->GetValue() != normalized) {
      c->SetValue(normalized);
      c->SetDirty(false);
    }
  }
}

bool Graphics::LoadFont(std::string_view name, std::span<const std::uint8_t> bytes) {
  // The comparison treats a negative handle from CreateFontMem as failure.
  return vg_.CreateFontMem(name, bytes) >= 0;
}

bool Graphics::IsDirty() const {
  if (allDirty_ || !dirtyAreas_.empty() || (entry_ != nullptr && entryDirty_)) return true;
  for (const auto& c : controls_) {
    // A hidden control, or one with an empty rect, does not count, matching DirtyAreas.
    if (c->IsDirty() && !c->IsHidden() && !c->GetRECT().Empty()) return true;
  }
  return grip_ != nullptr && grip_->IsDirty() && !grip_->GetRECT().Empty();
}

void Graphics::AddDirtyArea(const Rect& area) {
  if (!area.Empty()) dirtyAreas_.push_back(area);
}

std::vector<Rect> Graphics::DirtyAreas() const {
  // After SetAllControlsDirty, the single area is the whole design bounds, and the other sources
  // are not listed.
  if (allDirty_) return {GetBounds()};
  std::vector<Rect> areas;
  // A control that was just hidden made everything dirty (SetAllControlsDirty); one hidden before draws nothing.
  for (const auto& c : controls_) {
    if (c->IsDirty() && !c->IsHidden() && !c->GetRECT().Empty()) areas.push_back(c->GetRECT());
  }
  if (grip_ != nullptr && grip_->IsDirty() && !grip_->GetRECT().Empty()) areas.push_back(grip_->GetRECT());
  if (entry_ != nullptr && entryDirty_) areas.push_back(entry_->GetRect());
  areas.insert(areas.end(), dirtyAreas_.begin(), dirtyAreas_.end());
  return areas;
}

Rect Graphics::DirtyRect() const {
  Rect area;
  // Union ignores empty rects, so with no areas the result stays the empty default rect.
  for (const Rect& r : DirtyAreas()) area = area.Union(r);
  return area;
}

namespace {

// The product is taken in long rather than int, since it is a width times a height.
long Area(const vg::PixelBox& b) {
  return b.Empty() ? 0L : static_cast<long>(b.x1 - b.x0) * static_cast<long>(b.y1 - b.y0);
}

vg::PixelBox Join(const vg::PixelBox& a, const vg::PixelBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that overlap or touch, or whose joint box adds little, become one: fewer, larger boxes replay the frame
// fewer times. A long list becomes its bounds.
void MergeBoxes(std::vector<vg::PixelBox>& boxes) {
  // Each pass merges at most one pair and then restarts, because erasing shifts the indices. The
  // loop ends after a pass that merges nothing.
  constexpr std::size_t kMostBoxes = 12;
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
      for (std::size_t k = i + 1; k < boxes.size(); ++k) {
        const vg::PixelBox joint = Join(boxes[i], boxes[k]);
        const bool touch = boxes[i].x0 <= boxes[k].x1 && boxes[k].x0 <= boxes[i].x1 && boxes[i].y0 <= boxes[k].y1 &&
                           boxes[k].y0 <= boxes[i].y1;
        // The joint box may be at most 1.25 times the two areas combined. For example, boxes
        // (0,0,10,10) and (12,0,22,10) give a joint area of 220 against a sum of 200; 880 <= 1000,
        // so they merge.
        if (touch || Area(joint) * 4 <= (Area(boxes[i]) + Area(boxes[k])) * 5) {
          boxes[i] = joint;
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(k));
          merged = true;
          break;
        }
      }
    }
  }
  // More than 12 boxes left after merging become their bounding box.
  if (boxes.size() > kMostBoxes) {
    vg::PixelBox all = boxes.front();
    for (const vg::PixelBox& b : boxes) all = Join(all, b);
    boxes.assign(1, all);
  }
}

}  // namespace

std::vector<vg::PixelBox> Graphics::Draw(vg::Image& target, float pixelRatio, bool all) {
  const vg::PixelBox whole{0, 0, target.Width(), target.Height()};
  boxes_.clear();
  if (all) {
    boxes_.push_back(whole);
  } else {
    for (const Rect& r : DirtyAreas()) {
      // Whole pixels: a box is drawn afresh, so no pixel is left half old and half new.
      const vg::PixelBox box{std::max(whole.x0, static_cast<int>(std::floor(r.l * pixelRatio))),
                             std::max(whole.y0, static_cast<int>(std::floor(r.t * pixelRatio))),
                             std::min(whole.x1, static_cast<int>(std::ceil(r.r * pixelRatio))),
                             std::min(whole.y1, static_cast<int>(std::ceil(r.b * pixelRatio)))};
      // Areas that fall outside the target give empty boxes, which are dropped.
      if (!box.Empty()) boxes_.push_back(box);
    }
    MergeBoxes(boxes_);
  }
  // All dirty state is cleared before any drawing. A SetDirty made during a control's Draw
  // therefore stays set for the next frame.
  for (auto& c : controls_) c->dirty_ = false;
  if (grip_ != nullptr) grip_->dirty_ = false;
  entryDirty_ = false;
  allDirty_ = false;
  dirtyAreas_.clear();
  // Nothing was dirty, so no frame is begun.
  if (boxes_.empty()) return {};

  std::vector<Rect> areas;  // the boxes in design units, to find the controls that reach them
  areas.reserve(boxes_.size());
  for (const vg::PixelBox& b : boxes_) {
    // The boxes are turned back into design units; pixel box (3,0,9,4) at ratio 2 becomes
    // (1.5,0,4.5,2). Because the boxes were widened, controls that reach only the widened fringe
    // draw too.
    areas.push_back({static_cast<float>(b.x0) / pixelRatio, static_cast<float>(b.y0) / pixelRatio,
                     static_cast<float>(b.x1) / pixelRatio, static_cast<float>(b.y1) / pixelRatio});
  }
  auto reaches = [&areas](const Rect& r) {
    return std::any_of(areas.begin(), areas.end(), [&r](const Rect& a) { return a.Intersects(r); });
  };
  // The background covers the whole design area, and the boxes are handed to BeginFrame along with
  // it.
  vg_.BeginFrame(target, static_cast<float>(width_), static_cast<float>(height_), pixelRatio, boxes_);
  vg_.BeginPath();
  vg_.Rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
  vg_.FillColor(background_);
  vg_.Fill();
  // Save and Restore keep one control's drawing state from reaching the next. Controls draw in
  // attach order, then the grip, then the entry on top.
  auto drawOne = [this, &reaches](Control& c) {
    if (c.IsHidden() || !reaches(c.GetRECT())) return;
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
  vg_.EndFrame();
  return boxes_;
}

void Graphics::CreateTextEntry(Control& control, const TextStyle& style, const Rect& rect, std::string_view text,
                               int valIdx) {
  // An open entry is confirmed, so its owner receives its text before the new entry replaces it.
  if (entry_ != nullptr) EndTextEntry(true);
  entry_ = std::make_unique<TextEntry>(style, rect, text, valIdx);
  entryOwner_ = &control;
  entryDirty_ = true;
  AddDirtyArea(control.GetRECT());  // what the entry edits may look different while it is open
}

void Graphics::EndTextEntry(bool confirm) {
  if (entry_ == nullptr) return;
  // The entry is gone before the control hears of it, so a completion handler may open a new one.
  std::unique_ptr<TextEntry> entry = std::move(entry_);
  Control* owner = entryOwner_;
  entryOwner_ = nullptr;
  // Both the entry's rect and the owner's rect are queued, because either may have changed while
  // the entry was open.
  AddDirtyArea(entry->GetRect());  // what lay under the entry is drawn again
  if (owner != nullptr) AddDirtyArea(owner->GetRECT());
  if (confirm && owner != nullptr) owner->OnTextEntryCompletion(entry->Text().c_str(), entry->ValIdx());
}

bool Graphics::OnKeyDown(Key key) {
  if (entry_ == nullptr) return false;
  const TextEntry::Outcome outcome = entry_->OnKey(key);
  // Every key redraws the entry, even one that closes it.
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
  // Does nothing when no entry is open.
  EndTextEntry(true);
}

}  // namespace fw
