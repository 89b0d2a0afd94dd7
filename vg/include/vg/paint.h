#pragma once
// Paints are values: a solid colour or a gradient between an inner and an outer colour. Gradient geometry is given
// in the user space (design units, before the context's transform); it is placed with the transform that is current
// when the fill or stroke is drawn, so a paint made once can be used under several transforms.
// [thread-safe]: plain values.

#include "vg/color.h"

namespace vg {

enum class PaintKind { kSolid, kLinear, kRadial, kBox };

struct Paint {
  PaintKind kind = PaintKind::kSolid;
  Color inner;  // the solid colour; a gradient's inner (start) colour
  Color outer;  // a gradient's outer (end) colour

  // kLinear: the colour runs from inner at (x0, y0) to outer at (x1, y1), constant beyond both ends.
  // kRadial: centre (x0, y0); inner up to radius x1, outer from radius y1 on.
  // kBox: the rounded rectangle (x0, y0, x1 = width, y1 = height) with corner radius `radius`; the colour is inner
  //       deeper than feather / 2 inside its edge and outer farther than feather / 2 outside it.
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
  float radius = 0.0f;
  float feather = 0.0f;
};

Paint SolidPaint(Color color);

// From inner at (sx, sy) to outer at (ex, ey). A gradient shorter than one unit spreads over one unit around its middle.
Paint LinearGradient(float sx, float sy, float ex, float ey, Color inner, Color outer);

// Centred on (cx, cy): inner within innerRadius, outer beyond outerRadius. Radii less than one unit apart spread over
// one unit around their middle.
Paint RadialGradient(float cx, float cy, float innerRadius, float outerRadius, Color inner, Color outer);

// A feathered rounded rectangle (x, y, w, h) with corner radius r: inner colour inside, outer colour beyond the
// feather, which is centred on the rectangle's edge (at least one unit wide). Used for drop shadows and inner shades.
Paint BoxGradient(float x, float y, float w, float h, float r, float feather, Color inner, Color outer);

}  // namespace vg
