#pragma once
// The editor base: a design canvas drawn at a scale, an ordered list of controls with tags and groups, dirty
// tracking and drawing through vg, mouse routing, cursor requests, the text entry and the corner resizer.
//
// Mouse routing: a press goes first to the corner grip, then to the controls from the last attached to the first
// (hidden, disabled and mouse-ignoring controls are skipped); the release and the drags go to the control that took
// the press, wherever they happen. Moves without a button track which control the mouse is over (OnMouseOver /
// OnMouseOut). While a text entry is open, a press outside it confirms it first (loss of focus confirms), and so does
// the wheel. Nothing outside the design area (a host's window may be larger) takes the mouse.
//
// Events carry design units: the window divides its pixel positions by DrawScale().
//
// [main-thread]: a Graphics and its controls are used on the user-interface thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "fw/control.h"
#include "fw/corner_resizer.h"
#include "fw/editor_types.h"
#include "fw/editor_view.h"
#include "fw/text_entry.h"
#include "vg/context.h"
#include "vg/image.h"

namespace fw {

// What the editor asks of the plug-in side. Borrowed: it must outlive the Graphics.
class EditorDelegate {
 public:
  virtual ~EditorDelegate() = default;
  // A control applied its value (SetDirty with applyValue): write the parameter, tell the host and the plug-in.
  virtual void SetParameterFromUI(int paramIdx, double normalized) = 0;
  // The parameter's default as a normalised value (used by the default double click).
  virtual double DefaultNormalizedValue(int paramIdx) const = 0;
};

class Graphics : public EditorView {
 public:
  // Called after a resize that asks the host window to follow: the new size in pixels.
  using HostResizeFunc = std::function<void(int pixelWidth, int pixelHeight)>;

  Graphics(int width, int height, float scale = 1.0f);
  ~Graphics() override;

  // --- EditorView
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  float DrawScale() const override { return scale_; }
  // A new design size and scale (the scale clamped to the constraints); the corner grip follows its corner and every
  // control is redrawn. resizeHost calls the host resize function with the new pixel size.
  void Resize(int width, int height, float scale, bool resizeHost) override;
  void SetAllControlsDirty() override;

  void SetDelegate(EditorDelegate* delegate) { delegate_ = delegate; }
  EditorDelegate* GetDelegate() const { return delegate_; }
  void SetHostResizeFunc(HostResizeFunc func) { hostResize_ = std::move(func); }
  void SetScaleConstraints(float lowest, float highest);
  float MinScale() const { return minScale_; }
  float MaxScale() const { return maxScale_; }
  Rect GetBounds() const { return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)}; }

  // --- controls
  // Takes ownership and returns the control. A control without a tag carries kNoTag and cannot be found by tag.
  Control* AttachControl(std::unique_ptr<Control> control, int tag = kNoTag, std::string_view group = {});
  // The grip is offered the mouse before every control and drawn after them.
  void AttachCornerResizer(std::unique_ptr<CornerResizerControl> grip, ResizeMode mode, bool layoutOnResize);
  CornerResizerControl* GetCornerResizer() const { return grip_.get(); }
  int NControls() const { return static_cast<int>(controls_.size()); }
  Control* GetControl(int index) const;
  Control* GetControlWithTag(int tag) const;  // null when no control has it
  void ForControlInGroup(std::string_view group, const std::function<void(Control&)>& func);
  void ForAllControls(const std::function<void(Control&)>& func);
  // Keeps the value of every control bound to the parameter in step with it (host or plug-in changes).
  void SetControlValueFromParameter(int paramIdx, double normalized) override;

  // --- fonts and drawing
  // Registers font bytes under a name in the drawing context. False when the bytes are not a font or the name is
  // taken.
  bool LoadFont(std::string_view name, std::span<const std::uint8_t> bytes);
  vg::Context& GetDrawContext() { return vg_; }
  // Whether anything needs drawing: a dirty control, a dirty area, the grip, the text entry.
  bool IsDirty() const;
  // Asks for an area (design units) to be drawn again: the part of a control whose content changed, or where a
  // control was before it moved.
  void AddDirtyArea(const Rect& area);
  // The areas to draw again, in design units: the draw rects of dirty controls (a control just hidden must be erased
  // too), the dirty areas, the grip and the text entry; the whole editor after SetAllControlsDirty. Empty when
  // nothing is dirty.
  std::vector<Rect> DirtyAreas() const;
  Rect DirtyRect() const;  // the union of DirtyAreas()
  // Draws into `target` at `pixelRatio` pixels a design unit: everything when `all`, else only the dirty areas. Each
  // area, widened to whole pixels, is cleared to the background colour and gets exactly the pixels a whole frame
  // would give it: every visible control that reaches it draws, clipped to it. Clears the dirty state. Returns the
  // pixel boxes drawn, for the window to show (none when nothing was dirty).
  std::vector<vg::PixelBox> Draw(vg::Image& target, float pixelRatio, bool all);
  // The colour under every control; the window also fills what lies beyond the design area with it.
  void SetBackgroundColor(vg::Color color) { background_ = color; }
  vg::Color BackgroundColor() const { return background_; }

  // --- mouse (design units)
  void OnMouseDown(float x, float y, const MouseMod& mod = {});
  void OnMouseUp(float x, float y, const MouseMod& mod = {});
  void OnMouseDrag(float x, float y, float dx, float dy, const MouseMod& mod = {});
  void OnMouseMove(float x, float y, const MouseMod& mod = {});  // no button held
  void OnMouseLeave();                                           // the pointer left the window
  void OnMouseWheel(float x, float y, float delta, const MouseMod& mod = {});
  void OnMouseDblClick(float x, float y, const MouseMod& mod = {});
  Control* GetMouseOverControl() const { return mouseOver_; }
  Control* GetCapturedControl() const { return captured_; }
  // The control (or grip) a press at (x, y) would reach, or null (always outside the design area).
  Control* HitTest(float x, float y) const;

  // --- cursor: a request the window applies
  void SetMouseCursor(Cursor cursor) { cursor_ = cursor; }
  Cursor GetMouseCursor() const { return cursor_; }

  // --- text entry
  // Opens a single-line entry over `rect` showing `text`; its completion goes to the control's
  // OnTextEntryCompletion with valIdx. An entry already open is confirmed first. The control's area is drawn again
  // when the entry opens and when it closes, so that what the entry edits may give way to it meanwhile.
  void CreateTextEntry(Control& control, const TextStyle& style, const Rect& rect, std::string_view text,
                       int valIdx = 0);
  const TextEntry* GetTextEntry() const { return entry_.get(); }
  // Keys and typed text go to the open entry; false when there is none.
  bool OnKeyDown(Key key);
  bool OnTextInput(std::string_view utf8);
  // The window lost the keyboard focus: an open entry is confirmed.
  void OnFocusLost();

  // --- corner resizer gesture (called by the grip)
  bool IsResizing() const { return grip_ != nullptr && grip_->IsDragging(); }

 private:
  void EndTextEntry(bool confirm);
  void SetMouseOver(Control* control, float x, float y, const MouseMod& mod);

  int width_;
  int height_;
  float scale_;
  float minScale_ = 0.1f;
  float maxScale_ = 10.0f;
  std::vector<std::unique_ptr<Control>> controls_;
  std::unique_ptr<CornerResizerControl> grip_;
  ResizeMode gripMode_ = ResizeMode::kScale;
  std::unique_ptr<TextEntry> entry_;
  Control* entryOwner_ = nullptr;
  bool entryDirty_ = false;
  Control* captured_ = nullptr;
  Control* mouseOver_ = nullptr;
  Cursor cursor_ = Cursor::kArrow;
  EditorDelegate* delegate_ = nullptr;
  HostResizeFunc hostResize_;
  vg::Context vg_;
  vg::Color background_ = vg::Rgb(0, 0, 0);
  bool allDirty_ = true;
  std::vector<Rect> dirtyAreas_;  // areas to draw again besides the dirty controls
  std::vector<vg::PixelBox> boxes_;  // reused from draw to draw
};

}  // namespace fw
