/*
 * Records the drawing of a frame into a display list and renders it into the target when the frame
 * ends. Path calls map each point through the current state's transform and the device ratio into
 * device pixels as it is added to the path builder. Fill and Stroke clip the path's bounds to
 * Limit() and append an entry holding a copy of the path and its paint. Styles live in a fixed
 * stack of states whose top is Current(). BeginFrame must come first: outside a frame Fill and
 * Stroke record nothing. EndFrame replays the list once over the whole target, or once per redraw
 * box after clearing that box.
 */
#include "vg/context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "context_impl.h"

namespace vg {

using detail::PixelRect;
using detail::Point;

namespace {

// A paint that leaves nothing of what lies under it.
bool Opaque(const Paint& p, float alpha) {
  // A global alpha below one always lets the background show, whatever the paint's colours.
  if (alpha < 1.0f) return false;
  switch (p.kind) {
    case PaintKind::kSolid:
      return p.inner.a >= 1.0f;
    case PaintKind::kLinear:
    case PaintKind::kRadial:
      return p.inner.a >= 1.0f && p.outer.a >= 1.0f;
    // A box gradient is never counted as opaque, so a box or radial fill never gets a cover
    // rectangle.
    case PaintKind::kBox:
      break;
  }
  return false;
}

// Equals 4/3 (sqrt 2 - 1). RoundedRect and Ellipse use it; Arc computes its own handle length for
// any sweep.
constexpr float kKappa = 0.5522847493f;  // control distance of a cubic quarter circle, per unit radius

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// --- Impl --------------------------------------------------------------------------------------------------------

Context::Impl::Impl() : freeType(detail::MakeFreeTypeLibrary()) {}

Context::Impl::~Impl() {
  list.Clear();   // lets go of the scaled fonts
  fonts.clear();  // before the FreeType library handle goes
}

// Scales the whole frame transform by the ratio. With sx 2, tx 10 and ratio 1.5 it gives sx 3, tx
// 15, so x = 4 maps to 27.
Transform Context::Impl::ToDevice() const {
  const Transform& t = Current().xform;
  return {t.sx * ratio, t.sy * ratio, t.tx * ratio, t.ty * ratio};
}

Point Context::Impl::Map(float x, float y) const {
  const Transform d = ToDevice();
  return {x * d.sx + d.tx, y * d.sy + d.ty};
}

// The mean of the absolute scales: sx 2 and sy -1 give 1.5. Widths and font sizes use it because
// one number cannot follow a non-uniform scale.
float Context::Impl::AverageScale() const {
  const Transform& t = Current().xform;
  return (std::fabs(t.sx) + std::fabs(t.sy)) * 0.5f;
}

// Without a target it returns a default-constructed rectangle.
PixelRect Context::Impl::Limit() const {
  if (target == nullptr) return {};
  PixelRect limit{0, 0, target->Width(), target->Height()};
  // This narrows only to the union of the redraw boxes. EndFrame clips to each box separately when
  // it replays.
  if (!redraw.empty()) limit = detail::Intersect(limit, redrawBounds);
  const State& s = Current();
  if (s.scissor) {
    // The scissor is stored in frame units, so it is multiplied by the ratio here.
    const PixelRect scissor = detail::OuterPixels({s.scissorRect.minX * ratio, s.scissorRect.minY * ratio,
                                                   s.scissorRect.maxX * ratio, s.scissorRect.maxY * ratio});
    limit = detail::Intersect(limit, scissor);
  }
  return limit;
}

// Sorts the mapped corners, so a negative scale or a negative width still gives min <= max.
void Context::Impl::HintCover(float x0, float y0, float x1, float y1) {
  const Point a = Map(x0, y0);
  const Point b = Map(x1, y1);
  path.SetCoverHint({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
}

// Fills the caller's local Bounds and returns a pointer to it, so callers allocate nothing.
const Bounds* Context::Impl::DeviceScissor(Bounds& storage) const {
  const State& s = Current();
  if (!s.scissor) return nullptr;
  storage = {s.scissorRect.minX * ratio, s.scissorRect.minY * ratio, s.scissorRect.maxX * ratio,
             s.scissorRect.maxY * ratio};
  return &storage;
}

// The surface is flushed before Cairo draws and again afterwards, so the target's pixels are
// complete when the frame ends.
void Context::Impl::EndFrame() {
  if (target == nullptr) return;
  cairo_surface_t* surface = target->Surface();
  cairo_surface_flush(surface);
  const PixelRect whole{0, 0, target->Width(), target->Height()};
  list.Prepare();
  // Each box is cleared to transparent, then the whole list is replayed clipped to it. An entry
  // that overlaps several boxes is drawn once per box. The save and restore keep the CLEAR
  // operator away from the replay.
  if (!redraw.empty()) {
    cairo_t* cr = cairo_create(surface);
    for (const PixelRect& box : redraw) {
      cairo_save(cr);
      cairo_rectangle(cr, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_fill(cr);
      cairo_restore(cr);
      list.Replay(cr, box);
    }
    cairo_destroy(cr);
  } else if (!list.Empty()) {
    cairo_t* cr = cairo_create(surface);
    list.Replay(cr, whole);
    cairo_destroy(cr);
  }
  cairo_surface_flush(surface);
  // Dropping the target makes a second EndFrame return early. BeginFrame relies on this when it
  // ends an earlier frame.
  list.Clear();
  redraw.clear();
  target = nullptr;
}

// --- Frames ------------------------------------------------------------------------------------------------------

Context::Context() : impl_(std::make_unique<Impl>()) {}
Context::~Context() = default;

void Context::BeginFrame(Image& target, float width, float height, float devicePixelRatio) {
  // NaN fails every !(v > 0) test, and infinities fail Finite. Either case throws.
  if (!(devicePixelRatio > 0.0f) || !Finite(devicePixelRatio) || !(width > 0.0f) || !(height > 0.0f) ||
      !Finite(width) || !Finite(height)) {
    throw std::invalid_argument("vg::Context::BeginFrame: size and ratio must be positive");
  }
  // Any open frame is rendered into its own target before this frame takes over.
  impl_->EndFrame();
  impl_->list.Clear();
  impl_->redraw.clear();
  impl_->target = &target;
  impl_->ratio = devicePixelRatio;
  // Saved states of an earlier frame are discarded: the stack restarts at one level with default
  // values.
  impl_->depth = 1;
  impl_->Current() = Impl::State{};
  impl_->path.Clear();
}

// Each box is cut to the target and empty ones are dropped. redrawBounds is their union: boxes
// (0,0,10,10) and (20,5,30,15) give (0,0,30,15).
void Context::BeginFrame(Image& target, float width, float height, float devicePixelRatio,
                         std::span<const PixelBox> boxes) {
  BeginFrame(target, width, height, devicePixelRatio);
  Impl& m = *impl_;
  const PixelRect whole{0, 0, target.Width(), target.Height()};
  for (const PixelBox& b : boxes) {
    const PixelRect box = detail::Intersect(b, whole);
    if (box.Empty()) continue;
    m.redrawBounds = m.redraw.empty() ? box
                                      : PixelRect{std::min(m.redrawBounds.x0, box.x0), std::min(m.redrawBounds.y0, box.y0),
                                                  std::max(m.redrawBounds.x1, box.x1), std::max(m.redrawBounds.y1, box.y1)};
    m.redraw.push_back(box);
  }
  // Boxes that all lie outside the target leave nothing to redraw: the frame then draws nowhere.
  if (m.redraw.empty() && !boxes.empty()) m.redraw.push_back({0, 0, 0, 0});
}

// The products are checked as well, so a size that overflows to infinity once multiplied by the
// ratio is rejected.
void Context::BeginFrame(float width, float height, float devicePixelRatio) {
  if (!(devicePixelRatio > 0.0f) || !(width > 0.0f) || !(height > 0.0f) || !Finite(width * devicePixelRatio) ||
      !Finite(height * devicePixelRatio)) {
    throw std::invalid_argument("vg::Context::BeginFrame: size and ratio must be positive");
  }
  // Whole device pixels, rounded up: 10.3 at ratio 1.5 is 15.45, which becomes 16.
  const int w = static_cast<int>(std::ceil(width * devicePixelRatio));
  const int h = static_cast<int>(std::ceil(height * devicePixelRatio));
  // This must run before emplace, because the open frame may target the image that emplace
  // destroys.
  impl_->EndFrame();
  if (!impl_->ownImage || impl_->ownImage->Width() != w || impl_->ownImage->Height() != h) {
    impl_->ownImage.emplace(w, h);
  } else {
    // A reused image is cleared here, because the plain BeginFrame never clears its target.
    impl_->ownImage->Clear();
  }
  BeginFrame(*impl_->ownImage, width, height, devicePixelRatio);
}

void Context::EndFrame() { impl_->EndFrame(); }
bool Context::InFrame() const { return impl_->InFrame(); }
// Null until the sizing BeginFrame has run. A later BeginFrame with a different size replaces the
// image.
Image* Context::OwnImage() { return impl_->ownImage ? &*impl_->ownImage : nullptr; }

// --- State -------------------------------------------------------------------------------------------------------

void Context::Save() {
  // Copies the top into the next slot, so the new level starts as a copy. At kMaxStates the call
  // is ignored.
  if (impl_->depth >= kMaxStates) return;
  impl_->states[static_cast<std::size_t>(impl_->depth)] = impl_->Current();
  ++impl_->depth;
}

void Context::Restore() {
  // The base level is never popped.
  if (impl_->depth > 1) --impl_->depth;
}

// Resets only the current level. Levels below it keep their values.
void Context::Reset() { impl_->Current() = Impl::State{}; }
int Context::StateDepth() const { return impl_->depth; }

void Context::FillColor(Color color) { impl_->Current().fill = SolidPaint(color); }
void Context::FillPaint(const Paint& paint) { impl_->Current().fill = paint; }
void Context::StrokeColor(Color color) { impl_->Current().stroke = SolidPaint(color); }
void Context::StrokePaint(const Paint& paint) { impl_->Current().stroke = paint; }
void Context::StrokeWidth(float width) { impl_->Current().strokeWidth = width; }
void Context::MiterLimit(float limit) { impl_->Current().miterLimit = limit; }
void Context::LineCap(Cap cap) { impl_->Current().cap = cap; }
void Context::LineJoin(Join join) { impl_->Current().join = join; }
// Alpha is clamped to [0, 1]. The other setters store their values as given.
void Context::GlobalAlpha(float alpha) { impl_->Current().alpha = std::clamp(alpha, 0.0f, 1.0f); }

// --- Transform and scissor ---------------------------------------------------------------------------------------

void Context::ResetTransform() { impl_->Current().xform = Transform{}; }

// The offset is in current user units: with sx 2, Translate(5, 0) adds 10 to tx.
void Context::Translate(float x, float y) {
  Transform& t = impl_->Current().xform;
  t.tx += t.sx * x;
  t.ty += t.sy * y;
}

// Scales compose by multiplication and the translation stays the same, so later coordinates scale
// about the current origin.
void Context::Scale(float x, float y) {
  Transform& t = impl_->Current().xform;
  t.sx *= x;
  t.sy *= y;
}

Transform Context::CurrentTransform() const { return impl_->Current().xform; }

// The rectangle goes through the transform but not through the ratio. Negative sizes become 0,
// sorting the corners handles negative scales, and any earlier scissor is replaced.
void Context::Scissor(float x, float y, float w, float h) {
  Impl::State& s = impl_->Current();
  const Transform& t = s.xform;
  w = std::max(0.0f, w);
  h = std::max(0.0f, h);
  const float x0 = x * t.sx + t.tx;
  const float x1 = (x + w) * t.sx + t.tx;
  const float y0 = y * t.sy + t.ty;
  const float y1 = (y + h) * t.sy + t.ty;
  s.scissor = true;
  s.scissorRect = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Disjoint rectangles give zero width rather than an inverted rectangle: previous x 0..10 and new
// x 20..30 give minX 20 and maxX max(20, min(30, 10)) = 20.
void Context::IntersectScissor(float x, float y, float w, float h) {
  Impl::State& s = impl_->Current();
  if (!s.scissor) {
    Scissor(x, y, w, h);
    return;
  }
  const Bounds previous = s.scissorRect;
  Scissor(x, y, w, h);
  Bounds& r = s.scissorRect;
  r.minX = std::max(r.minX, previous.minX);
  r.minY = std::max(r.minY, previous.minY);
  r.maxX = std::max(r.minX, std::min(r.maxX, previous.maxX));
  r.maxY = std::max(r.minY, std::min(r.maxY, previous.maxY));
}

void Context::ResetScissor() { impl_->Current().scissor = false; }

// --- Paths -------------------------------------------------------------------------------------------------------

void Context::BeginPath() { impl_->path.Clear(); }
// Points are mapped when they are added, so a later change to the transform does not move them.
void Context::MoveTo(float x, float y) { impl_->path.MoveTo(impl_->Map(x, y)); }
void Context::LineTo(float x, float y) { impl_->path.LineTo(impl_->Map(x, y)); }

void Context::BezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  impl_->path.CubicTo(impl_->Map(c1x, c1y), impl_->Map(c2x, c2y), impl_->Map(x, y));
}

void Context::QuadTo(float cx, float cy, float x, float y) {
  impl_->path.QuadTo(impl_->Map(cx, cy), impl_->Map(x, y));
}

// Clockwise sweeps are made positive and counter-clockwise sweeps negative. a0 0 and a1 -pi/2
// drawn clockwise give fmod(-pi/2) + 2pi = 3pi/2. A sweep of a full turn or more becomes exactly
// one turn.
void Context::Arc(float cx, float cy, float r, float a0, float a1, Direction dir) {
  constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
  float sweep = a1 - a0;
  if (dir == Direction::kClockwise) {
    if (std::fabs(sweep) >= kTurn) {
      sweep = kTurn;
    } else if (sweep < 0.0f) {
      sweep = std::fmod(sweep, kTurn) + kTurn;
    }
  } else {
    if (std::fabs(sweep) >= kTurn) {
      sweep = -kTurn;
    } else if (sweep > 0.0f) {
      sweep = std::fmod(sweep, kTurn) - kTurn;
    }
  }
  // A non-finite radius or angle adds nothing to the path.
  if (!Finite(sweep) || !Finite(r)) return;
  // Cubic pieces of at most a quarter turn each.
  const int pieces = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / (kTurn / 4.0f) - 1e-4f)), 1, 4);
  const float step = sweep / static_cast<float>(pieces);
  // For a quarter turn this equals kKappa * r. A negative step gives a negative handle, which
  // reverses the tangents.
  const float handle = 4.0f / 3.0f * std::tan(step / 4.0f) * r;
  float px = cx + std::cos(a0) * r;
  float py = cy + std::sin(a0) * r;
  float tx = -std::sin(a0) * handle;
  float ty = std::cos(a0) * handle;
  // An arc joins an existing sub-path with a straight line to its start point.
  if (impl_->path.HasCurrentPoint()) {
    LineTo(px, py);
  } else {
    MoveTo(px, py);
  }
  for (int i = 1; i <= pieces; ++i) {
    const float a = a0 + step * static_cast<float>(i);
    const float nx = cx + std::cos(a) * r;
    const float ny = cy + std::sin(a) * r;
    const float ntx = -std::sin(a) * handle;
    const float nty = std::cos(a) * handle;
    // The first control point is the start plus its tangent, and the second is the end minus its
    // tangent.
    BezierTo(px + tx, py + ty, nx - ntx, ny - nty, nx, ny);
    px = nx;
    py = ny;
    tx = ntx;
    ty = nty;
  }
}

void Context::Rect(float x, float y, float w, float h) {
  MoveTo(x, y);
  LineTo(x, y + h);
  LineTo(x + w, y + h);
  LineTo(x + w, y);
  ClosePath();
  // The hint comes after ClosePath, so it marks the sub-path just closed.
  impl_->HintCover(x, y, x + w, y + h);
}

// A radius below 0.1 draws a plain rectangle. Radii are capped at half a side and take the sign of
// the size: w -40 with r 30 gives rx -20, so corners still curve inward.
void Context::RoundedRect(float x, float y, float w, float h, float r) {
  if (r < 0.1f) {
    Rect(x, y, w, h);
    return;
  }
  const float rx = std::min(r, std::fabs(w) * 0.5f) * (w < 0.0f ? -1.0f : 1.0f);
  const float ry = std::min(r, std::fabs(h) * 0.5f) * (h < 0.0f ? -1.0f : 1.0f);
  const float kx = rx * (1.0f - kKappa);
  const float ky = ry * (1.0f - kKappa);
  MoveTo(x, y + ry);
  LineTo(x, y + h - ry);
  BezierTo(x, y + h - ky, x + kx, y + h, x + rx, y + h);
  LineTo(x + w - rx, y + h);
  BezierTo(x + w - kx, y + h, x + w, y + h - ky, x + w, y + h - ry);
  LineTo(x + w, y + ry);
  BezierTo(x + w, y + ky, x + w - kx, y, x + w - rx, y);
  LineTo(x + rx, y);
  BezierTo(x + kx, y, x, y + ky, x, y + ry);
  ClosePath();
  // Inset by 0.3 of the radius, the rectangle's corners stay inside the rounded corners.
  impl_->HintCover(x + rx * 0.3f, y + ry * 0.3f, x + w - rx * 0.3f, y + h - ry * 0.3f);
}

// Four quarter-curves, starting at the leftmost point.
void Context::Ellipse(float cx, float cy, float rx, float ry) {
  const float kx = rx * kKappa;
  const float ky = ry * kKappa;
  MoveTo(cx - rx, cy);
  BezierTo(cx - rx, cy + ky, cx - kx, cy + ry, cx, cy + ry);
  BezierTo(cx + kx, cy + ry, cx + rx, cy + ky, cx + rx, cy);
  BezierTo(cx + rx, cy - ky, cx + kx, cy - ry, cx, cy - ry);
  BezierTo(cx - kx, cy - ry, cx - rx, cy - ky, cx - rx, cy);
  ClosePath();
  // The inscribed rectangle's corners lie at 0.707 of the radii; 0.7 keeps them inside.
  impl_->HintCover(cx - rx * 0.7f, cy - ry * 0.7f, cx + rx * 0.7f, cy + ry * 0.7f);
}

void Context::Circle(float cx, float cy, float r) { Ellipse(cx, cy, r, r); }
void Context::ClosePath() { impl_->path.Close(); }
void Context::PathWinding(Winding winding) { impl_->path.SetWinding(winding); }

void Context::Fill() {
  Impl& m = *impl_;
  if (!m.InFrame() || m.path.Empty()) return;
  const Impl::State& s = m.Current();
  const PixelRect limit = m.Limit();
  if (limit.Empty() || !(s.alpha > 0.0f)) return;
  // The curves lie inside their control hull, so the control bounds contain the filled area.
  const Bounds pathBounds = m.path.ControlBounds();
  const PixelRect bounds = detail::Intersect(limit, detail::OuterPixels(pathBounds));
  if (bounds.Empty()) return;
  Bounds scissorStorage;
  const Bounds* scissor = m.DeviceScissor(scissorStorage);
  const Transform toDevice = m.ToDevice();
  Bounds cover;
  // A cover is recorded only when the paint hides everything and the path holds a cover hint. It
  // is shrunk to the whole pixels it contains.
  const bool covers = Opaque(s.fill, s.alpha) && m.path.Cover(cover);
  if (s.fill.kind == PaintKind::kBox || s.fill.kind == PaintKind::kRadial) {
    // A radial gradient is the box gradient of a circle: centre c, radius (r0 + r1) / 2, feather r1 - r0.
    Paint box = s.fill;
    if (s.fill.kind == PaintKind::kRadial) {
      // Inner radius 10 and outer radius 30 give a 40 x 40 box at the centre minus 20, with corner
      // radius 20 and feather 20.
      const float r = (s.fill.x1 + s.fill.y1) * 0.5f;
      box = BoxGradient(s.fill.x0 - r, s.fill.y0 - r, 2.0f * r, 2.0f * r, r, s.fill.y1 - s.fill.x1, s.fill.inner,
                        s.fill.outer);
    }
    detail::BoxFill& fill = m.list.AddBoxFill(bounds, scissor);
    // The entry is added before its band is planned, so a failed plan removes it again and the
    // fill records nothing.
    if (!detail::PlanBoxBand(pathBounds, box, toDevice, s.alpha, limit, fill.band)) {
      m.list.DropLast();
      return;
    }
    fill.path = m.path;
    if (covers) m.list.SetCover(detail::InnerPixels(cover));
    return;
  }
  if (s.fill.kind == PaintKind::kLinear) {
    detail::GradientFill& fill = m.list.AddGradientFill(bounds, scissor);
    // The gradient is planned over the clipped device bounds only.
    detail::PlanGradientImage(bounds, s.fill, toDevice, s.alpha, fill.image);
    fill.path = m.path;
    if (covers) m.list.SetCover(detail::InnerPixels(cover));
    return;
  }
  detail::PathFill& fill = m.list.AddFill(bounds, scissor);
  fill.path = m.path;
  fill.source = {s.fill, toDevice, s.alpha};
  if (covers) m.list.SetCover(detail::InnerPixels(cover));
}

void Context::Stroke() {
  Impl& m = *impl_;
  if (!m.InFrame() || m.path.Empty()) return;
  const Impl::State& s = m.Current();
  // The width is in device pixels: width 2, scale 1.5 and ratio 2 give 6. The miter limit is
  // stored unscaled.
  const float width = s.strokeWidth * m.AverageScale() * m.ratio;
  const PixelRect limit = m.Limit();
  if (!(width > 0.0f) || limit.Empty() || !(s.alpha > 0.0f)) return;
  // Joins reach at most half the width times the miter limit beyond the path; caps less.
  const float reach = width * 0.5f * std::max({s.miterLimit, std::numbers::sqrt2_v<float>, 1.0f}) + 1.0f;
  // Width 6 with miter limit 10 gives a reach of 3 * 10 + 1 = 31 pixels on each side.
  Bounds b = m.path.ControlBounds();
  b = {b.minX - reach, b.minY - reach, b.maxX + reach, b.maxY + reach};
  const PixelRect bounds = detail::Intersect(limit, detail::OuterPixels(b));
  if (bounds.Empty()) return;
  Bounds scissorStorage;
  // A stroke never sets a cover, so it never hides what lies under it.
  detail::PathStroke& stroke = m.list.AddStroke(bounds, m.DeviceScissor(scissorStorage));
  stroke.path = m.path;
  stroke.source = {s.stroke, m.ToDevice(), s.alpha};
  stroke.width = width;
  stroke.miterLimit = s.miterLimit;
  stroke.cap = s.cap;
  stroke.join = s.join;
}

}  // namespace vg
