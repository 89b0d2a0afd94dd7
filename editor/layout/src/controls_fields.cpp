// The project-name field, the switch and the segmented selector.
#include <cmath>
#include <utility>

#include "editor/controls.h"
#include "editor/faces.h"
#include "editor/palette.h"
#include "fw/graphics.h"

namespace korvelin {

namespace {
constexpr float kNameEntryHeight = 32.0f;  // the entry covers the name line, not the whole panel
}

ProjectNameControl::ProjectNameControl(const Box& box, std::function<std::string()> getText,
                                       std::function<void(const std::string&)> setText, std::function<bool()> canEdit)
    : fw::Control(RectOf(box)),
      getText_(std::move(getText)),
      setText_(std::move(setText)),
      canEdit_(std::move(canEdit)) {
  // The style is stored on the control so that OnMouseDown can pass it to the text entry it opens.
  fw::TextStyle style;
  style.font = "Saira";
  style.size = 18.0f;
  style.textColor = vg::Rgb(255, 255, 255);
  style.entryBackground = kColorPopup;
  style.entryText = vg::Rgb(255, 255, 255);
  style.align = vg::kAlignLeft | vg::kAlignMiddle;
  SetTextStyle(style);
}

void ProjectNameControl::OnMouseDown(float, float, const fw::MouseMod&) {
  // With no UI attached or editing refused, a press opens nothing; a null canEdit counts as
  // allowed.
  if (!EditAllowed() || GetUI() == nullptr) return;
  // The entry starts from the current name, or empty when no getter was given.
  const std::string text = getText_ ? getText_() : std::string();
  const fw::Rect& r = GetRECT();
  // The entry spans the control's full width but only kNameEntryHeight from its top, and opens
  // with value index 0.
  GetUI()->CreateTextEntry(*this, GetTextStyle(), {r.l, r.t, r.r, r.t + kNameEntryHeight}, text, 0);
}

void ProjectNameControl::OnMouseOver(float x, float y, const fw::MouseMod& mod) {
  fw::Control::OnMouseOver(x, y, mod);
  // A locked name leaves the cursor unchanged on hover.
  if (EditAllowed() && GetUI() != nullptr) GetUI()->SetMouseCursor(fw::Cursor::kIBeam);
}

void ProjectNameControl::OnMouseOut() {
  if (GetUI() != nullptr) GetUI()->SetMouseCursor(fw::Cursor::kArrow);
  fw::Control::OnMouseOut();
}

void ProjectNameControl::OnTextEntryCompletion(const char* text, int) {
  // A null text is ignored; otherwise the setter decides what is stored.
  if (setText_ && text != nullptr) setText_(std::string(text));
}

void ProjectNameControl::Draw(vg::Context&) {}

// The draw rect reaches 8 units around the track so the knob's glow fits inside it.
ToggleControl::ToggleControl(const Box& face, int paramIdx)
    : fw::Control({face.x - 8.0f, face.y - 8.0f, face.x + face.w + 8.0f, face.y + face.h + 8.0f}, paramIdx),
      face_(face) {
  // A little wider than the track, so a near miss still switches.
  SetTargetRECT({face.x - 4.0f, face.y - 4.0f, face.x + face.w + 4.0f, face.y + face.h + 4.0f});
}

void ToggleControl::OnMouseDown(float, float, const fw::MouseMod&) {
  // Any value above 0.5 counts as on, so a press always lands on exactly 0 or 1.
  SetValue(GetValue() > 0.5 ? 0.0 : 1.0);
  SetDirty(true);
}

void ToggleControl::Draw(vg::Context& vg) {
  DrawToggleFace(vg, face_, GetValue() > 0.5, GetMouseIsOver());
}

SegmentedControl::SegmentedControl(const Box& face, int paramIdx, std::vector<std::string> labels)
    : fw::Control(RectOf(face), paramIdx), face_(face), labels_(std::move(labels)) {}

int SegmentedControl::SegmentAt(float x) const {
  const int n = static_cast<int>(labels_.size());
  if (n <= 0) return 0;
  const float width = face_.w / static_cast<float>(n);
  // With the face at x 212, width 180 and three labels, each segment is 60 wide; x 272 gives
  // exactly 1, so the border goes to the right segment. A point left of the face truncates to 0 or
  // goes negative and is clamped to 0.
  int i = static_cast<int>((x - face_.x) / width);
  if (i < 0) i = 0;
  if (i > n - 1) i = n - 1;
  return i;
}

void SegmentedControl::OnMouseDown(float x, float, const fw::MouseMod&) {
  // Without a bound parameter a press changes nothing.
  if (GetParamIdx() == fw::kNoParameter) return;
  const int n = static_cast<int>(labels_.size());
  const int i = SegmentAt(x);
  // Index i maps to i / (n - 1): with three labels 0, 0.5 and 1; a single label always gives 0.
  SetValue(n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0);
  SetDirty(true);
}

void SegmentedControl::OnMouseOver(float x, float y, const fw::MouseMod& mod) {
  // The hover index is stored before the base handler runs, so the redraw it triggers already sees
  // it.
  hoverIndex_ = SegmentAt(x);
  fw::Control::OnMouseOver(x, y, mod);
  SetDirty(false);
}

void SegmentedControl::Draw(vg::Context& vg) {
  const int n = static_cast<int>(labels_.size());
  std::vector<const char*> texts;
  texts.reserve(labels_.size());
  // The pointers stay valid only while labels_ is unchanged, which holds for this draw call.
  for (const std::string& label : labels_) texts.push_back(label.c_str());
  // The labels are the parameter's values in order, so the plain value is the position on the normalised scale.
  int selected = 0;
  if (GetParamIdx() != fw::kNoParameter && n > 1) {
    // Rounding inverts the mapping in OnMouseDown, so 0.5 with three labels selects 1 even after
    // small drift in the stored value.
    selected = static_cast<int>(std::lround(GetValue() * static_cast<double>(n - 1)));
  }
  DrawSegmentedFace(vg, face_, texts.data(), n, selected, GetMouseIsOver() ? hoverIndex_ : -1);
}

}  // namespace korvelin
