#pragma once
// What the plug-in side of the framework knows of an open editor: its design size, its scale, and a way to have it
// resized or redrawn. The editor base implements it. [main-thread]

namespace fw {

class EditorView {
 public:
  virtual ~EditorView() = default;
  virtual int Width() const = 0;   // design units
  virtual int Height() const = 0;  // design units
  virtual float DrawScale() const = 0;
  // Resizes the editor to a design size at a scale; resizeHost asks the host window to follow.
  virtual void Resize(int width, int height, float scale, bool resizeHost) = 0;
  virtual void SetAllControlsDirty() = 0;
  // Brings the controls bound to a parameter to its current value (after the host or the plug-in changed it).
  virtual void SetControlValueFromParameter(int /*paramIdx*/, double /*normalized*/) {}
};

}  // namespace fw
