#pragma once
// The editor's own controls: the two view switches (click areas), the start/stop and settings buttons, RESET with
// its confirmation, the project-name field, the switch and the segmented selector of the settings page. Faces are
// drawn by editor/faces.h; the display and the overlay have their own folders.
//
// [main-thread]: controls live in one fw::Graphics, which owns them once attached; every handler runs on the
// user-interface thread.

#include <functional>
#include <string>
#include <vector>

#include "editor/primitives.h"
#include "fw/control.h"

namespace korvelin {

// A Box as the rect x, y, x + w, y + h.
inline fw::Rect RectOf(const Box& b) {
  return {b.x, b.y, b.x + b.w, b.y + b.h};
}

// An invisible area that runs an action on the press; the display draws what lies under it.
class ClickAreaControl : public fw::Control {
 public:
  ClickAreaControl(const Box& box, std::function<void()> action);

  void OnMouseDown(float x, float y, const fw::MouseMod& mod) override;
  void OnMouseOver(float x, float y, const fw::MouseMod& mod) override;
  void OnMouseOut() override;
  void Draw(vg::Context& vg) override;

 private:
  std::function<void()> action_;
};

// The start/stop button: flips its on/off parameter on a release inside the face.
class MainButtonControl : public fw::Control {
 public:
  MainButtonControl(const fw::Rect& drawRect, const Box& face, int paramIdx);

  bool IsPressed() const { return pressed_; }
  void OnMouseDown(float x, float y, const fw::MouseMod& mod) override;
  void OnMouseUp(float x, float y, const fw::MouseMod& mod) override;
  void Draw(vg::Context& vg) override;

 private:
  Box face_;
  bool pressed_ = false;
};

// The settings button: runs its action on a release inside the face.
class SettingsButtonControl : public fw::Control {
 public:
  SettingsButtonControl(const fw::Rect& drawRect, const Box& face, std::function<void()> action);

  bool IsPressed() const { return pressed_; }
  void OnMouseDown(float x, float y, const fw::MouseMod& mod) override;
  void OnMouseUp(float x, float y, const fw::MouseMod& mod) override;
  void Draw(vg::Context& vg) override;

 private:
  Box face_;
  std::function<void()> action_;
  bool pressed_ = false;
};

// The project-name field: opens the framework's text entry over the name and hands the finished text to the setter.
// Draws nothing: the display's project panel shows the name.
class ProjectNameControl : public fw::Control {
 public:
  ProjectNameControl(const Box& box, std::function<std::string()> getText,
                     std::function<void(const std::string&)> setText, std::function<bool()> canEdit);

  void OnMouseDown(float x, float y, const fw::MouseMod& mod) override;
  void OnMouseOver(float x, float y, const fw::MouseMod& mod) override;
  void OnMouseOut() override;
  void OnTextEntryCompletion(const char* text, int valIdx) override;
  void Draw(vg::Context& vg) override;

 private:
  bool EditAllowed() const { return !canEdit_ || canEdit_(); }

  std::function<std::string()> getText_;
  std::function<void(const std::string&)> setText_;
  std::function<bool()> canEdit_;
};

// RESET with confirmation: the first press arms ("CONFIRM?"), the second runs the action. The display refresh counts
// the refreshes while armed and disarms after kArmedRefreshLimit of them.
class ResetControl : public fw::Control {
 public:
  static constexpr int kArmedRefreshLimit = 30;

  ResetControl(const Box& box, std::function<void()> action);

  bool IsArmed() const { return armed_; }
  int ArmedRefreshes() const { return armedRefreshes_; }
  // One display refresh: while armed, counts it and falls back to unarmed once the count exceeds the limit.
  void CountRefresh();

  void OnMouseDown(float x, float y, const fw::MouseMod& mod) override;
  void Draw(vg::Context& vg) override;

 private:
  Box face_;
  std::function<void()> action_;
  bool armed_ = false;
  int armedRefreshes_ = 0;
};

// A switch bound to an on/off parameter; flips it on the press.
class ToggleControl : public fw::Control {
 public:
  ToggleControl(const Box& face, int paramIdx);

  void OnMouseDown(float x, float y, const fw::MouseMod& mod) override;
  void Draw(vg::Context& vg) override;

 private:
  Box face_;
};

// One choice among labelled segments, bound to an enumerated parameter.
class SegmentedControl : public fw::Control {
 public:
  SegmentedControl(const Box& face, int paramIdx, std::vector<std::string> labels);

  // The segment under x: truncated toward zero and kept within the segments; a border belongs to the right one.
  int SegmentAt(float x) const;
  int HoverIndex() const { return hoverIndex_; }

  void OnMouseDown(float x, float y, const fw::MouseMod& mod) override;
  void OnMouseOver(float x, float y, const fw::MouseMod& mod) override;
  void Draw(vg::Context& vg) override;

 private:
  Box face_;
  std::vector<std::string> labels_;
  int hoverIndex_ = -1;
};

}  // namespace korvelin
