#pragma once
// A window without a screen: it renders a Graphics into an image at the editor's scale (or any other), writes it as
// PNG, and turns pixel positions into the editor's mouse events, as a real window would.
// [main-thread]: borrows the Graphics, which must outlive it.

#include <memory>
#include <string>
#include <vector>

#include "fw/graphics.h"
#include "vg/image.h"

namespace fw {

class OffscreenWindow {
 public:
  explicit OffscreenWindow(Graphics& graphics) : graphics_(graphics) {}

  // Renders the whole editor at `pixelRatio` pixels a design unit into a fresh image of
  // ceil(width x ratio) x ceil(height x ratio) pixels.
  const vg::Image& Render(float pixelRatio);
  // Renders at the editor's own draw scale; only what is dirty is drawn again when the size has not changed.
  const vg::Image& RenderAtDrawScale();
  // The pixel boxes the last render drew, as a window would show them (none when nothing was dirty).
  const std::vector<vg::PixelBox>& LastDrawn() const { return drawn_; }
  // Renders at `pixelRatio` and writes the PNG. False when the file cannot be written.
  bool WritePng(const std::string& path, float pixelRatio);
  const vg::Image* LastImage() const { return image_.get(); }

  // Pixel positions at the editor's draw scale, as a window receives them.
  void MouseDown(float px, float py, const MouseMod& mod = {});
  void MouseUp(float px, float py, const MouseMod& mod = {});
  void MouseDrag(float px, float py, const MouseMod& mod = {});
  void MouseMove(float px, float py, const MouseMod& mod = {});

 private:
  float ToDesign(float p) const { return p / graphics_.DrawScale(); }

  Graphics& graphics_;
  std::unique_ptr<vg::Image> image_;
  std::vector<vg::PixelBox> drawn_;
  float imageRatio_ = 0.0f;
  float lastX_ = 0.0f;
  float lastY_ = 0.0f;
};

}  // namespace fw
