/*
 * Tests how fw::Graphics routes mouse events among its attached controls, finds them by tag and
 * group, resizes through its corner grip, applies control values through its delegate, and redraws
 * only dirty areas. The fixture builds an 840 x 468 editor with a full-size back control, a front
 * control at 100..200 bound to parameter 3, and a grip. Recorder controls append each event to one
 * shared log, so a test asserts the whole order of events at once. Rects are given as left, top,
 * right, bottom.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/resize_grip_control.h"
#include "fw/graphics.h"
#include "fw/offscreen_window.h"

namespace {

using fw::Rect;

// A control that writes down what it is told.
class Recorder : public fw::Control {
 public:
  Recorder(const Rect& r, std::string name, std::vector<std::string>& log, int param = fw::kNoParameter)
      : fw::Control(r, param), name_(std::move(name)), log_(log) {}
  void OnMouseDown(float, float, const fw::MouseMod&) override { log_.push_back(name_ + ":down"); }
  void OnMouseUp(float x, float, const fw::MouseMod&) override {
    log_.push_back(name_ + ":up@" + std::to_string(static_cast<int>(x)));
  }
  void OnMouseOver(float x, float y, const fw::MouseMod& mod) override {
    // The test runs before the base call sets the hover flag, so only the move that enters the
    // control is logged; calling the base first would log nothing.
    if (!GetMouseIsOver()) log_.push_back(name_ + ":over");
    fw::Control::OnMouseOver(x, y, mod);
  }
  void OnMouseOut() override {
    log_.push_back(name_ + ":out");
    fw::Control::OnMouseOut();
  }
  void OnMouseWheel(float, float, const fw::MouseMod&, float d) override {
    log_.push_back(name_ + ":wheel" + std::to_string(static_cast<int>(d)));
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class Delegate : public fw::EditorDelegate {
 public:
  void SetParameterFromUI(int idx, double v) override { applied.emplace_back(idx, v); }
  // Every parameter's default is 0.5, which the double-click test expects to see applied.
  double DefaultNormalizedValue(int) const override { return 0.5; }
  std::vector<std::pair<int, double>> applied;
};

class Routing : public ::testing::Test {
 protected:
  // Scale is bounded to 0.75..2, which the grip test reaches at both ends.
  Routing() : ui(840, 468) {
    ui.SetScaleConstraints(0.75f, 2.0f);
    ui.SetDelegate(&delegate);
    // The back control gets tag 0; the front control gets tag 1, group "main" and parameter 3.
    // Being attached later, the front control is hit first where the two overlap.
    back = ui.AttachControl(std::make_unique<Recorder>(Rect{0, 0, 840, 468}, "back", log), 0);
    front = ui.AttachControl(std::make_unique<Recorder>(Rect{100, 100, 200, 200}, "front", log, 3), 1, "main");
    ui.AttachCornerResizer(std::make_unique<korvelin::ResizeGripControl>(ui.GetBounds(), 22.0f), fw::ResizeMode::kScale,
                           false);
  }
  std::vector<std::string> log;
  Delegate delegate;
  fw::Graphics ui;
  fw::Control* back = nullptr;
  fw::Control* front = nullptr;
};

TEST_F(Routing, TagsAndGroups) {
  EXPECT_EQ(ui.GetControlWithTag(1), front);
  EXPECT_EQ(ui.GetControlWithTag(7), nullptr);
  EXPECT_EQ(ui.GetControlWithTag(fw::kNoTag), nullptr);
  ui.AttachControl(std::make_unique<Recorder>(Rect{}, "untagged", log));
  EXPECT_EQ(ui.GetControl(2)->GetTag(), fw::kNoTag);
  // The untagged control holds kNoTag, yet a lookup by kNoTag still finds nothing.
  EXPECT_EQ(ui.GetControlWithTag(fw::kNoTag), nullptr);
  int n = 0;
  ui.ForControlInGroup("main", [&](fw::Control& c) {
    EXPECT_EQ(&c, front);
    ++n;
  });
  EXPECT_EQ(n, 1);
  EXPECT_EQ(ui.NControls(), 3);
}

TEST_F(Routing, LastAttachedFirstAndReleaseToThePressingControl) {
  ui.OnMouseDown(150, 150);
  ui.OnMouseUp(500, 300);  // released far outside
  ui.OnMouseDown(500, 300);
  ui.OnMouseUp(500, 300);
  // The release goes to the control that took the press, with the release's own x, even far
  // outside it. back:over comes before back:down.
  EXPECT_EQ(log, (std::vector<std::string>{"front:down", "front:up@500", "back:over", "back:down", "back:up@500"}));
}

TEST_F(Routing, HiddenDisabledAndIgnoringControlsAreSkipped) {
  front->Hide(true);
  EXPECT_EQ(ui.HitTest(150, 150), back);
  front->Hide(false);
  front->SetDisabled(true);
  EXPECT_EQ(ui.HitTest(150, 150), back);
  front->SetDisabled(false);
  back->SetIgnoreMouse(true);
  EXPECT_EQ(ui.HitTest(500, 300), nullptr);
  ui.OnMouseDown(500, 300);  // reaches no control
  EXPECT_TRUE(log.empty());
  // The hit rect decides, not the draw rect; its right and bottom edges are outside.
  front->SetTargetRECT({120, 120, 180, 180});
  // The hit rect is now 120..180, so 110 misses the front control even though it lies inside its
  // draw rect, and with back ignoring the mouse nothing is hit.
  EXPECT_EQ(ui.HitTest(110, 150), nullptr);
  EXPECT_EQ(ui.HitTest(179.9f, 150), front);
  EXPECT_EQ(ui.HitTest(180, 150), nullptr);
}

TEST_F(Routing, NothingBeyondTheDesignAreaTakesTheMouse) {
  // A host's window may be larger than the editor: a control reaching past the edge takes nothing there.
  fw::Control* wide = ui.AttachControl(std::make_unique<Recorder>(Rect{800, 0, 1000, 100}, "wide", log));
  EXPECT_EQ(ui.HitTest(820, 50), wide);
  // x = 840 and y = 468 are outside the design area, so the wide control answers only below 840.
  EXPECT_EQ(ui.HitTest(840, 50), nullptr);
  EXPECT_EQ(ui.HitTest(500, 468), nullptr);
  ui.OnMouseMove(900, 50);
  ui.OnMouseDown(900, 50);
  ui.OnMouseUp(900, 50);
  ui.OnMouseWheel(900, 50, 1);
  EXPECT_TRUE(log.empty());
}

TEST_F(Routing, GripComesFirstAndScalesWithinTheConstraints) {
  // A control attached later over the corner still loses the corner to the grip.
  ui.AttachControl(std::make_unique<Recorder>(ui.GetBounds(), "top", log));
  fw::CornerResizerControl* grip = ui.GetCornerResizer();
  // At scale 1 the grip spans 840 - 22 + 1 to 839, and likewise in y.
  EXPECT_EQ(grip->GetRECT(), (Rect{819, 447, 839, 467}));
  EXPECT_EQ(ui.HitTest(830, 460), grip);
  ui.OnMouseMove(830, 460);
  EXPECT_EQ(ui.GetMouseCursor(), fw::Cursor::kSizeNWSE);
  ui.OnMouseDown(830, 460);
  EXPECT_TRUE(ui.IsResizing());
  // Any point far beyond the corner clamps to the highest scale, while Width stays in design
  // units.
  ui.OnMouseDrag(830 * 3.0f, 460 * 3.0f, 0, 0);  // far beyond the corner: the highest scale
  EXPECT_FLOAT_EQ(ui.DrawScale(), 2.0f);
  EXPECT_EQ(ui.Width(), 840);
  ui.OnMouseDrag(10, 10, 0, 0);
  EXPECT_FLOAT_EQ(ui.DrawScale(), 0.75f);
  ui.OnMouseUp(10, 10);
  EXPECT_FALSE(ui.IsResizing());
  // The top control saw no down or up during the resize.
  EXPECT_EQ(log, (std::vector<std::string>{"top:over"}));  // only the move that follows the release
  // The grip keeps its size on screen in its corner; a double click returns to scale 1.
  const float s = 22.0f / 0.75f;
  // At scale 0.75 the side is 22 / 0.75, about 29.33 units, so the grip keeps 22 pixels on screen;
  // its left edge is about 811.67.
  EXPECT_EQ(grip->GetRECT(), (Rect{840 - s + 1, 468 - s + 1, 839, 467}));
  ui.OnMouseDblClick(830, 460);
  EXPECT_FLOAT_EQ(ui.DrawScale(), 1.0f);
}

TEST_F(Routing, OverOutWheelAndCursor) {
  ui.OnMouseMove(150, 150);
  ui.OnMouseMove(160, 150);
  EXPECT_TRUE(front->GetMouseIsOver());
  ui.OnMouseMove(500, 300);
  EXPECT_FALSE(front->GetMouseIsOver());
  ui.OnMouseWheel(150, 150, 2);
  ui.OnMouseLeave();
  EXPECT_EQ(log, (std::vector<std::string>{"front:over", "front:out", "back:over", "front:wheel2", "back:out"}));
  ui.SetMouseCursor(fw::Cursor::kHand);
  EXPECT_EQ(ui.GetMouseCursor(), fw::Cursor::kHand);
}

TEST_F(Routing, SetDirtyAppliesThroughTheDelegateAndDoubleClickRestoresTheDefault) {
  front->SetValue(1.0);
  front->SetDirty(false);
  EXPECT_TRUE(delegate.applied.empty());
  front->SetDirty(true);
  // The back control has no parameter, so only front's (3, 1.0) reaches the delegate;
  // SetDirty(false) applied nothing.
  back->SetDirty(true);  // no parameter: nothing to apply
  ASSERT_EQ(delegate.applied.size(), 1u);
  EXPECT_EQ(delegate.applied[0], (std::pair{3, 1.0}));
  ui.OnMouseDblClick(150, 150);
  EXPECT_DOUBLE_EQ(front->GetValue(), 0.5);
  EXPECT_EQ(delegate.applied.back(), (std::pair{3, 0.5}));
  ui.SetControlValueFromParameter(3, 0.25);
  EXPECT_DOUBLE_EQ(front->GetValue(), 0.25);
}

TEST_F(Routing, OnlyWhatIsDirtyIsDrawnAgain) {
  fw::OffscreenWindow window(ui);
  window.RenderAtDrawScale();
  EXPECT_FALSE(ui.IsDirty());
  front->SetDirty(false);
  EXPECT_EQ(ui.DirtyRect(), (Rect{100, 100, 200, 200}));
  front->SetTargetAndDrawRECTs({10, 10, 20, 20});
  // The pending old rect and the new rect are joined: (10,10)-(20,20) with (100,100)-(200,200).
  EXPECT_EQ(ui.DirtyRect(), (Rect{10, 10, 200, 200}));  // where it was (already pending) and where it is
  window.RenderAtDrawScale();
  EXPECT_FALSE(ui.IsDirty());
  ui.Resize(840, 468, 1.5f, false);
  EXPECT_EQ(ui.DirtyRect(), ui.GetBounds());
  // 840 x 1.5 = 1260 and 468 x 1.5 = 702, and a resize dirties the whole area.
  EXPECT_EQ(window.RenderAtDrawScale().Width(), 1260);
  EXPECT_EQ(window.LastDrawn(), (std::vector<vg::PixelBox>{{0, 0, 1260, 702}}));

  // Nothing dirty: nothing drawn. A part of a control: that part in whole pixels, within the control.
  window.RenderAtDrawScale();
  EXPECT_TRUE(window.LastDrawn().empty());
  back->SetDirtyArea({300, 300, 310.5f, 305});
  front->SetDirtyArea({15, 5, 40, 18});
  // A partial dirty area does not mark the whole control dirty.
  EXPECT_FALSE(back->IsDirty());
  // The front area is cut to the front control's rect (10..20), giving 15,10,20,18.
  EXPECT_EQ(ui.DirtyAreas(), (std::vector<Rect>{{300, 300, 310.5f, 305}, {15, 10, 20, 18}}));
  window.RenderAtDrawScale();
  // Scaled by 1.5 and widened outward to whole pixels: 310.5 becomes 465.75, which rounds up to
  // 466, and 22.5 rounds down to 22.
  EXPECT_EQ(window.LastDrawn(), (std::vector<vg::PixelBox>{{450, 450, 466, 458}, {22, 15, 30, 27}}));
  front->Hide(true);
  window.RenderAtDrawScale();
  // A hidden control's area is not queued, so the later SetDirty(false) still leaves nothing
  // dirty.
  front->SetDirtyArea({10, 10, 20, 20});  // a hidden control asks for nothing
  window.RenderAtDrawScale();
  front->SetDirty(false);
  EXPECT_FALSE(ui.IsDirty());
}

}  // namespace
