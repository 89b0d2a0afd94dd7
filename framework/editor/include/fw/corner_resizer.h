#pragma once
// The corner grip: a square in the editor's bottom-right corner whose drag resizes the editor. In the scale mode the
// drag changes the draw scale within the scale constraints and the design size stays. A derived class draws it.
// [main-thread]

#include "fw/control.h"

namespace fw {

enum class ResizeMode { kScale, kSize };

class CornerResizerControl : public Control {
 public:
  // `editorBounds` is the editor's rect (0, 0, width, height); `size` the grip's side on screen, in pixels at
  // scale 1. The grip's rect is (W - size + 1, H - size + 1, W - 1, H - 1), size divided by the draw scale.
  CornerResizerControl(const Rect& editorBounds, float size);

  float GripSize() const { return size_; }
  bool IsDragging() const { return dragging_; }
  // Places the grip in the corner of an editor of this design size at this scale.
  void PlaceInCorner(float width, float height, float scale);

  void OnMouseDown(float x, float y, const MouseMod& mod) override;
  void OnMouseUp(float x, float y, const MouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dx, float dy, const MouseMod& mod) override;
  void OnMouseOver(float x, float y, const MouseMod& mod) override;
  void OnMouseOut() override;
  // Back to scale 1.
  void OnMouseDblClick(float x, float y, const MouseMod& mod) override;

 private:
  float size_;
  bool dragging_ = false;
  float offsetX_ = 0.0f;  // window pixels from the press to the window's right edge
  float offsetY_ = 0.0f;
  Cursor previousCursor_ = Cursor::kArrow;
};

}  // namespace fw
