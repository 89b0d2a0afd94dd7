#pragma once
// The control base: a draw rect and a hit rect, an optional parameter and its normalised value, a mouse-over flag,
// dirty and hidden / disabled flags, and the event handlers that Graphics calls.
//
// [main-thread]: controls live in one Graphics, which owns them from AttachControl until it is destroyed, and are
// used on the user-interface thread only.

#include <string>

#include "fw/editor_types.h"

namespace vg {
class Context;
}

namespace fw {

class Graphics;

class Control {
 public:
  // Draw rect and hit rect both become `bounds`.
  explicit Control(const Rect& bounds, int paramIdx = kNoParameter);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // --- geometry
  const Rect& GetRECT() const { return drawRect_; }       // where the control may draw
  const Rect& GetTargetRECT() const { return hitRect_; }  // where it takes the mouse
  void SetRECT(const Rect& r);
  void SetTargetRECT(const Rect& r) { hitRect_ = r; }
  // Both rects; clears the mouse-over flag, calls OnResize and redraws.
  void SetTargetAndDrawRECTs(const Rect& r);
  virtual bool IsHit(float x, float y) const { return hitRect_.Contains(x, y); }

  // --- parameter and value
  int GetParamIdx() const { return paramIdx_; }
  double GetValue() const { return value_; }
  void SetValue(double normalized);  // clamped to 0..1; a NaN changes nothing
  // Asks for a redraw; with applyValue, a control bound to a parameter also hands its value to the editor's
  // delegate, which writes the parameter and tells the host.
  void SetDirty(bool applyValue = true);
  // Asks for a redraw of part of the control only (design units, kept within the draw rect): where its content
  // changed. Nothing while the control is hidden.
  void SetDirtyArea(const Rect& area);
  // Whether the whole control waits to be drawn again (SetDirtyArea does not set it).
  bool IsDirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }

  // --- flags
  bool GetMouseIsOver() const { return mouseIsOver_; }
  void Hide(bool hide);
  bool IsHidden() const { return hidden_; }
  void SetDisabled(bool disable);
  bool IsDisabled() const { return disabled_; }
  void SetIgnoreMouse(bool ignore) { ignoreMouse_ = ignore; }
  bool GetIgnoreMouse() const { return ignoreMouse_; }

  const TextStyle& GetTextStyle() const { return textStyle_; }
  void SetTextStyle(const TextStyle& style) { textStyle_ = style; }

  // --- identity in its Graphics (set by AttachControl)
  Graphics* GetUI() const { return ui_; }
  int GetTag() const { return tag_; }
  const std::string& GetGroup() const { return group_; }

  // --- handlers; coordinates are design units
  virtual void OnMouseDown(float x, float y, const MouseMod& mod);
  virtual void OnMouseUp(float x, float y, const MouseMod& mod);
  virtual void OnMouseDrag(float x, float y, float dx, float dy, const MouseMod& mod);
  virtual void OnMouseWheel(float x, float y, const MouseMod& mod, float delta);
  // The base sets the mouse-over flag (and redraws when it changes).
  virtual void OnMouseOver(float x, float y, const MouseMod& mod);
  // The base clears the mouse-over flag (and redraws when it changes).
  virtual void OnMouseOut();
  // The base sets a control bound to a parameter back to the parameter's default and applies it.
  virtual void OnMouseDblClick(float x, float y, const MouseMod& mod);
  // The finished text of a text entry opened for this control (not called when the entry is cancelled).
  virtual void OnTextEntryCompletion(const char* text, int valIdx);
  virtual void OnResize() {}
  // The control was hidden or shown (Hide with a new value).
  virtual void OnHiddenChanged() {}
  virtual void Draw(vg::Context& vg);

 private:
  friend class Graphics;
  void Attach(Graphics* ui, int tag, std::string group);

  Rect drawRect_;
  Rect hitRect_;
  int paramIdx_ = kNoParameter;
  double value_ = 0.0;
  bool dirty_ = true;
  bool mouseIsOver_ = false;
  bool hidden_ = false;
  bool disabled_ = false;
  bool ignoreMouse_ = false;
  TextStyle textStyle_;
  Graphics* ui_ = nullptr;
  int tag_ = kNoTag;
  std::string group_;
};

}  // namespace fw
