#pragma once
// The current path of a drawing context, in device pixels: sub-paths of line and cubic segments with their winding
// role. It hands the path to Cairo either as drawn (strokes) or with every solid sub-path turned one way and every
// hole the other (fills under the non-zero rule).

#include <cstdint>
#include <vector>

#include "vg/types.h"

typedef struct _cairo cairo_t;

namespace vg::detail {

struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

class PathBuilder {
 public:
  void Clear();
  void MoveTo(Point p);
  // Without a current point LineTo acts as MoveTo and CubicTo starts at its first control point; after Close a
  // segment starts a new sub-path at the closed one's start.
  void LineTo(Point p);
  void CubicTo(Point c1, Point c2, Point p);
  void QuadTo(Point c, Point p);  // kept as the equivalent cubic
  void Close();
  void SetWinding(Winding winding);  // of the latest sub-path
  // A rectangle (device pixels) that the latest sub-path, a shape, is known to cover entirely.
  void SetCoverHint(const Bounds& inner);
  // The rectangle a fill of the path is sure to cover: a lone solid shape's hint. False otherwise.
  bool Cover(Bounds& out) const;

  bool HasCurrentPoint() const { return hasCurrent_; }
  bool Empty() const { return segments_.empty(); }
  // The box around every point and control point, in device pixels (a conservative bound of what the path covers).
  Bounds ControlBounds() const;

  void AppendForFill(cairo_t* cr) const;
  void AppendAsDrawn(cairo_t* cr) const;

 private:
  struct Segment {
    Point c1;
    Point c2;
    Point p;
    bool cubic = false;
  };
  struct SubPath {
    Point start;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool closed = false;
    Winding winding = Winding::kSolid;
    bool hasCover = false;
    Bounds cover;
  };

  void BeginSubPath(Point start);
  double SignedArea(const SubPath& sub) const;
  void AppendSubPath(cairo_t* cr, const SubPath& sub, bool reversed) const;

  std::vector<Segment> segments_;
  std::vector<SubPath> subPaths_;
  Point current_;
  bool open_ = false;  // the latest sub-path takes further segments
  bool hasCurrent_ = false;
};

}  // namespace vg::detail
