/*
 * Records a path as one flat list of line and cubic segments. Each sub-path holds its start point,
 * its run of segments [first, first + count), whether it is closed, its winding role and an
 * optional cover hint. MoveTo, LineTo, CubicTo, QuadTo and Close share a current point and an open
 * flag, which decide when a new sub-path begins. AppendForFill picks each sub-path's direction
 * from a sampled signed area before handing it to Cairo, while AppendAsDrawn replays the segments
 * in the order they were recorded.
 */
#include "path_builder.h"

#include <cairo.h>

#include <algorithm>
#include <limits>

namespace vg::detail {

void PathBuilder::Clear() {
  segments_.clear();
  subPaths_.clear();
  open_ = false;
  hasCurrent_ = false;
}

void PathBuilder::BeginSubPath(Point start) {
  SubPath sub;
  sub.start = start;
  sub.first = static_cast<std::uint32_t>(segments_.size());
  subPaths_.push_back(sub);
  current_ = start;
  open_ = true;
  hasCurrent_ = true;
}

void PathBuilder::MoveTo(Point p) { BeginSubPath(p); }

void PathBuilder::LineTo(Point p) {
  if (!hasCurrent_) {
    BeginSubPath(p);
    return;
  }
  // After Close, open_ is false, so this line starts a fresh sub-path at the closed one's start
  // instead of extending the closed outline.
  if (!open_) BeginSubPath(current_);
  segments_.push_back({p, p, p, false});
  ++subPaths_.back().count;
  current_ = p;
}

void PathBuilder::CubicTo(Point c1, Point c2, Point p) {
  // With no current point at all, the curve starts at its own first control point.
  if (!open_) BeginSubPath(hasCurrent_ ? current_ : c1);
  segments_.push_back({c1, c2, p, true});
  ++subPaths_.back().count;
  current_ = p;
}

void PathBuilder::QuadTo(Point c, Point p) {
  const Point p0 = hasCurrent_ ? current_ : c;
  // Degree elevation places each cubic control two thirds of the way from an end point toward the
  // quadratic control; e.g. p0=(0,0), c=(3,0), p=(3,3) give c1=(2,0) and c2=(3,1).
  constexpr float k = 2.0f / 3.0f;
  CubicTo({p0.x + k * (c.x - p0.x), p0.y + k * (c.y - p0.y)}, {p.x + k * (c.x - p.x), p.y + k * (c.y - p.y)}, p);
}

void PathBuilder::Close() {
  if (!open_) return;
  SubPath& sub = subPaths_.back();
  sub.closed = true;
  current_ = sub.start;
  open_ = false;  // a following segment starts a new sub-path at the closed one's start
}

void PathBuilder::SetWinding(Winding winding) {
  if (!subPaths_.empty()) subPaths_.back().winding = winding;
}

void PathBuilder::SetCoverHint(const Bounds& inner) {
  if (subPaths_.empty()) return;
  subPaths_.back().hasCover = true;
  subPaths_.back().cover = inner;
}

bool PathBuilder::Cover(Bounds& out) const {
  const SubPath* shape = nullptr;
  for (const SubPath& sub : subPaths_) {
    if (sub.count == 0) continue;
    // A second sub-path with segments means the path is not a lone shape, so no cover is claimed;
    // sub-paths left empty by a bare MoveTo are skipped and do not count.
    if (shape != nullptr) return false;
    shape = &sub;
  }
  if (shape == nullptr || !shape->hasCover || shape->winding != Winding::kSolid) return false;
  out = shape->cover;
  return true;
}

Bounds PathBuilder::ControlBounds() const {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  Bounds b{kInf, kInf, -kInf, -kInf};
  auto add = [&b](Point p) {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  };
  for (const SubPath& sub : subPaths_) {
    if (sub.count == 0) continue;
    add(sub.start);
    for (std::uint32_t i = sub.first; i < sub.first + sub.count; ++i) {
      const Segment& s = segments_[i];
      add(s.p);
      if (s.cubic) {
        add(s.c1);
        add(s.c2);
      }
    }
  }
  // With no segments the box stays inverted (min still +infinity), and an empty Bounds is returned
  // instead.
  if (b.minX > b.maxX) return {};
  return b;
}

double PathBuilder::SignedArea(const SubPath& sub) const {
  // Shoelace sum over the outline, with each curve sampled at a few points: enough to tell the direction.
  double area = 0.0;
  Point prev = sub.start;
  auto edge = [&area, &prev](Point p) {
    area += static_cast<double>(prev.x) * p.y - static_cast<double>(p.x) * prev.y;
    prev = p;
  };
  for (std::uint32_t i = sub.first; i < sub.first + sub.count; ++i) {
    const Segment& s = segments_[i];
    if (s.cubic) {
      const Point p0 = prev;
      // Samples the curve at t = 1/4, 1/2 and 3/4 with the cubic Bernstein weights; the end point
      // is added as an edge after the loop.
      for (int k = 1; k <= 3; ++k) {
        const float t = static_cast<float>(k) / 4.0f;
        const float u = 1.0f - t;
        const float a = u * u * u;
        const float b = 3.0f * u * u * t;
        const float c = 3.0f * u * t * t;
        const float d = t * t * t;
        edge({a * p0.x + b * s.c1.x + c * s.c2.x + d * s.p.x, a * p0.y + b * s.c1.y + c * s.c2.y + d * s.p.y});
      }
    }
    edge(s.p);
  }
  // The closing edge back to the start is always added, so open sub-paths are measured as if
  // closed.
  edge(sub.start);
  return area * 0.5;
}

void PathBuilder::AppendSubPath(cairo_t* cr, const SubPath& sub, bool reversed) const {
  if (sub.count == 0) return;
  if (!reversed) {
    cairo_move_to(cr, sub.start.x, sub.start.y);
    for (std::uint32_t i = sub.first; i < sub.first + sub.count; ++i) {
      const Segment& s = segments_[i];
      if (s.cubic) {
        cairo_curve_to(cr, s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.p.x, s.p.y);
      } else {
        cairo_line_to(cr, s.p.x, s.p.y);
      }
    }
  } else {
    // Reversed, the walk starts at the last end point and runs the segments backwards, each one
    // going to the previous segment's end (or to the start), with a cubic's two controls swapped.
    const std::uint32_t last = sub.first + sub.count - 1;
    cairo_move_to(cr, segments_[last].p.x, segments_[last].p.y);
    // Counts i down from last to first; the post-decrement test keeps the unsigned index from
    // wrapping when first is 0.
    for (std::uint32_t i = last + 1; i-- > sub.first;) {
      const Segment& s = segments_[i];
      const Point to = i == sub.first ? sub.start : segments_[i - 1].p;
      if (s.cubic) {
        cairo_curve_to(cr, s.c2.x, s.c2.y, s.c1.x, s.c1.y, to.x, to.y);
      } else {
        cairo_line_to(cr, to.x, to.y);
      }
    }
  }
  if (sub.closed) cairo_close_path(cr);
}

void PathBuilder::AppendForFill(cairo_t* cr) const {
  for (const SubPath& sub : subPaths_) {
    const double area = SignedArea(sub);
    // Solid sub-paths run with positive area, holes with negative area.
    const bool reversed = sub.winding == Winding::kSolid ? area < 0.0 : area > 0.0;
    AppendSubPath(cr, sub, reversed);
  }
}

void PathBuilder::AppendAsDrawn(cairo_t* cr) const {
  for (const SubPath& sub : subPaths_) AppendSubPath(cr, sub, false);
}

}  // namespace vg::detail
