/*
 * Draws the graphics into an image this object owns, at a given pixel ratio, and passes mouse
 * input on to the graphics in design coordinates. Render always makes a new image and draws it
 * whole. RenderAtDrawScale keeps the image while its ratio and size still match. MouseDown and
 * each MouseDrag store the last position, from which drags take their deltas.
 */
#include "fw/offscreen_window.h"

#include <cmath>

namespace fw {

namespace {

// Subtracting 1e-4 keeps a product that lands a hair above a whole number from rounding up: 300 at
// 1.25 gives ceil(374.9999), which is 375. 301 at 1.5 gives 452.
int PixelSize(int design, float ratio) {
  return static_cast<int>(std::ceil(static_cast<float>(design) * ratio - 1e-4f));
}

}  // namespace

const vg::Image& OffscreenWindow::Render(float pixelRatio) {
  image_ =
      std::make_unique<vg::Image>(PixelSize(graphics_.Width(), pixelRatio), PixelSize(graphics_.Height(), pixelRatio));
  imageRatio_ = pixelRatio;
  drawn_ = graphics_.Draw(*image_, pixelRatio, true);
  return *image_;
}

// When the image is reused, false asks the graphics for only what changed.
const vg::Image& OffscreenWindow::RenderAtDrawScale() {
  const float ratio = graphics_.DrawScale();
  if (image_ == nullptr || imageRatio_ != ratio || image_->Width() != PixelSize(graphics_.Width(), ratio) ||
      image_->Height() != PixelSize(graphics_.Height(), ratio)) {
    return Render(ratio);
  }
  drawn_ = graphics_.Draw(*image_, ratio, false);
  return *image_;
}

bool OffscreenWindow::WritePng(const std::string& path, float pixelRatio) {
  return Render(pixelRatio).WritePng(path);
}

void OffscreenWindow::MouseDown(float px, float py, const MouseMod& mod) {
  lastX_ = ToDesign(px);
  lastY_ = ToDesign(py);
  graphics_.OnMouseDown(lastX_, lastY_, mod);
}

void OffscreenWindow::MouseUp(float px, float py, const MouseMod& mod) {
  graphics_.OnMouseUp(ToDesign(px), ToDesign(py), mod);
}

void OffscreenWindow::MouseDrag(float px, float py, const MouseMod& mod) {
  const float x = ToDesign(px);
  const float y = ToDesign(py);
  // The deltas come from the previous press or drag: from 10 to 14 gives dx 4.
  graphics_.OnMouseDrag(x, y, x - lastX_, y - lastY_, mod);
  lastX_ = x;
  lastY_ = y;
}

void OffscreenWindow::MouseMove(float px, float py, const MouseMod& mod) {
  graphics_.OnMouseMove(ToDesign(px), ToDesign(py), mod);
}

}  // namespace fw
