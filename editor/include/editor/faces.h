#pragma once
// The looks of the editor's controls, drawn from plain state so that a control's draw handler (which saves and
// restores the context around the call) only passes its flags. Labels are text keys, translated before they are
// measured and drawn.
// [main-thread]: inside the editor's drawing.

#include <string_view>

#include "editor/primitives.h"

namespace vg {
class Context;
}

namespace korvelin {

// The start/stop button: glow (running), gradient body, edge tint, border, stop or play icon, label with glow.
void DrawMainButtonFace(vg::Context& vg, const Box& b, bool running, bool hovered, bool pressed);
// The settings button: drop shadow, gradient body, border, top highlight, gear with a hole, label.
void DrawSettingsButtonFace(vg::Context& vg, const Box& b, bool hovered, bool pressed);
// RESET, or CONFIRM? while armed.
void DrawResetFace(vg::Context& vg, const Box& b, bool armed, bool hovered);
// A switch: track and knob (with a glow when on).
void DrawToggleFace(vg::Context& vg, const Box& b, bool on, bool hovered);
// One choice among n labelled segments; hovered -1 for none.
void DrawSegmentedFace(vg::Context& vg, const Box& b, const char* const* labels, int n, int selected, int hovered);

// How a face sizes and places its label (exposed for the layout rules' tests).
struct LabelLayout {
  float size = 0.0f;     // font size drawn
  float spacing = 0.0f;  // letter spacing drawn
  float width = 0.0f;    // spaced width at that size and spacing
  float iconX = 0.0f;    // left edge of the icon group (play / stop icon, or gear)
};
// "Saira" 37 with spacing 5.5, shrunk to w - 121; icon and label centred together 6 units left of the centre.
LabelLayout MainButtonLabelLayout(vg::Context& vg, const Box& b, std::string_view label);
// "Saira" 24: spacing 4 shrinking toward 1.5 first, then the size; gear and label centred together.
LabelLayout SettingsButtonLabelLayout(vg::Context& vg, const Box& b, std::string_view label);
// "Saira" 19 shrunk to the segment width less 12.
float SegmentLabelSize(vg::Context& vg, std::string_view label, float segmentWidth);

// The corner grip: three diagonal strokes in the bottom-right corner of `right`, `bottom`, keeping their size on
// screen at every scale. Draws without saving the context's state.
void DrawResizeGripFace(vg::Context& vg, float right, float bottom, float gripSize, float drawScale, bool resizing,
                        bool hovered);

}  // namespace korvelin
