/*
 * Builds Paint values. Each sets the inner and outer colours and packs its geometry into x0..y1,
 * whose meaning depends on the kind.
 */
#include "vg/paint.h"

#include <algorithm>
#include <cmath>

namespace vg {

Paint SolidPaint(Color color) {
  Paint p;
  p.kind = PaintKind::kSolid;
  p.inner = color;
  p.outer = color;
  return p;
}

Paint LinearGradient(float sx, float sy, float ex, float ey, Color inner, Color outer) {
  Paint p;
  p.kind = PaintKind::kLinear;
  p.inner = inner;
  p.outer = outer;
  const float dx = ex - sx;
  const float dy = ey - sy;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Ramps at least one unit long are kept exactly as given.
  if (length >= 1.0f) {
    p.x0 = sx;
    p.y0 = sy;
    p.x1 = ex;
    p.y1 = ey;
    return p;
  }
  // Too short to show a ramp: spread it over one unit around the middle, pointing down when it has no direction.
  const float ux = length > 1e-4f ? dx / length : 0.0f;
  const float uy = length > 1e-4f ? dy / length : 1.0f;
  const float mx = (sx + ex) * 0.5f;
  const float my = (sy + ey) * 0.5f;
  p.x0 = mx - ux * 0.5f;
  p.y0 = my - uy * 0.5f;
  p.x1 = mx + ux * 0.5f;
  p.y1 = my + uy * 0.5f;
  return p;
}

Paint RadialGradient(float cx, float cy, float innerRadius, float outerRadius, Color inner, Color outer) {
  Paint p;
  p.kind = PaintKind::kRadial;
  p.inner = inner;
  p.outer = outer;
  p.x0 = cx;
  p.y0 = cy;
  // Radial keeps the two radii in x1 and y1, centred on their middle and at least one unit apart:
  // radii 10 and 10 become 9.5 and 10.5, and a negative inner radius is raised to 0.
  const float middle = (innerRadius + outerRadius) * 0.5f;
  const float half = std::max(1.0f, outerRadius - innerRadius) * 0.5f;
  p.x1 = std::max(0.0f, middle - half);
  p.y1 = middle + half;
  return p;
}

Paint BoxGradient(float x, float y, float w, float h, float r, float feather, Color inner, Color outer) {
  Paint p;
  p.kind = PaintKind::kBox;
  p.inner = inner;
  p.outer = outer;
  p.x0 = x;
  p.y0 = y;
  // Box keeps width and height in x1 and y1. The feather is at least 1 because the box field
  // divides by it.
  p.x1 = w;
  p.y1 = h;
  p.radius = r;
  p.feather = std::max(1.0f, feather);
  return p;
}

}  // namespace vg
