#pragma once
// Small value types of the editor base: rectangles in design units, mouse modifiers, cursors and text styles.
// [thread-safe]: plain values.

#include <string>

#include "vg/color.h"
#include "vg/types.h"

namespace fw {

// A rectangle by its edges (left, top, right, bottom) in design units. A point is inside when
// left <= x < right and top <= y < bottom, so a rect of four zeros takes nothing.
struct Rect {
  float l = 0.0f;
  float t = 0.0f;
  float r = 0.0f;
  float b = 0.0f;

  float W() const { return r - l; }
  float H() const { return b - t; }
  bool Empty() const { return !(r > l && b > t); }
  bool Contains(float x, float y) const { return x >= l && x < r && y >= t && y < b; }
  bool Intersects(const Rect& o) const { return !Empty() && !o.Empty() && l < o.r && o.l < r && t < o.b && o.t < b; }
  // The smallest rect that holds both; an empty rect adds nothing.
  Rect Union(const Rect& o) const;

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

inline Rect Rect::Union(const Rect& o) const {
  if (o.Empty()) return *this;
  if (Empty()) return o;
  return {l < o.l ? l : o.l, t < o.t ? t : o.t, r > o.r ? r : o.r, b > o.b ? b : o.b};
}

// Buttons and keys held during a mouse event.
struct MouseMod {
  bool left = true;
  bool right = false;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The pointer shapes a control may ask for; the window applies the request.
enum class Cursor { kArrow, kIBeam, kHand, kSizeNWSE };

// The look of a control's text and of the text entry the framework opens for it.
struct TextStyle {
  std::string font = "Saira";
  float size = 14.0f;
  vg::Color textColor = vg::Rgb(255, 255, 255);
  vg::Color entryBackground = vg::Rgb(30, 32, 36);
  vg::Color entryText = vg::Rgb(255, 255, 255);
  int align = vg::kAlignLeft | vg::kAlignMiddle;  // horizontal flag of vg::Align; text is always centred vertically
};

// The keys the text entry reacts to; printable input arrives as text (Graphics::OnTextInput).
enum class Key { kEnter, kEscape, kBackspace, kDelete, kLeft, kRight, kHome, kEnd, kOther };

constexpr int kNoTag = -1;
constexpr int kNoParameter = -1;

}  // namespace fw
