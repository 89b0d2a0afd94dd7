#pragma once
// The editor's corner grip: the framework's corner resizer with the editor's look.
// [main-thread]

#include "fw/corner_resizer.h"

namespace korvelin {

class ResizeGripControl : public fw::CornerResizerControl {
 public:
  explicit ResizeGripControl(const fw::Rect& editorBounds, float gripSize = 22.0f)
      : fw::CornerResizerControl(editorBounds, gripSize), gripSize_(gripSize) {}

  float GripSize() const { return gripSize_; }
  void Draw(vg::Context& vg) override;

 private:
  float gripSize_;
};

}  // namespace korvelin
