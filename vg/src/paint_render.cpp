#include "paint_render.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace vg::detail {

bool SamePaint(const Paint& a, const Paint& b) {
  return a.kind == b.kind && a.inner == b.inner && a.outer == b.outer && a.x0 == b.x0 && a.y0 == b.y0 &&
         a.x1 == b.x1 && a.y1 == b.y1 && a.radius == b.radius && a.feather == b.feather;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

namespace {

bool SameRect(const PixelRect& a, const PixelRect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

bool SamePlan(const BoxBand& a, const BoxBand& b) {
  return SamePaint(a.paint, b.paint) && a.toDevice.sx == b.toDevice.sx && a.toDevice.sy == b.toDevice.sy &&
         a.toDevice.tx == b.toDevice.tx && a.toDevice.ty == b.toDevice.ty && a.alpha == b.alpha &&
         SameRect(a.band, b.band) && SameRect(a.core, b.core) && SameRect(a.reach, b.reach);
}

}  // namespace

int ToPixel(float v) {
  // Far-off, infinite or undefined coordinates end up well outside any image.
  constexpr float kFar = 1e8f;
  if (!(v > -kFar)) return -static_cast<int>(kFar);
  if (!(v < kFar)) return static_cast<int>(kFar);
  return static_cast<int>(v);
}

PixelRect InnerPixels(const Bounds& b) {
  return {ToPixel(std::ceil(b.minX)), ToPixel(std::ceil(b.minY)), ToPixel(std::floor(b.maxX)),
          ToPixel(std::floor(b.maxY))};
}

PixelRect OuterPixels(const Bounds& b) {
  return {ToPixel(std::floor(b.minX)), ToPixel(std::floor(b.minY)), ToPixel(std::ceil(b.maxX)),
          ToPixel(std::ceil(b.maxY))};
}

namespace {

void SetPatternTransform(cairo_pattern_t* pattern, const Transform& t) {
  // Patterns are defined in user units; Cairo maps device pixels back into them.
  cairo_matrix_t m;
  cairo_matrix_init(&m, 1.0 / t.sx, 0.0, 0.0, 1.0 / t.sy, -static_cast<double>(t.tx) / t.sx,
                    -static_cast<double>(t.ty) / t.sy);
  cairo_pattern_set_matrix(pattern, &m);
}

void AddStop(cairo_pattern_t* pattern, double offset, Color c, float alpha) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, static_cast<double>(c.a) * alpha);
}

// Premultiplied ARGB32 of a colour; channels are clamped to 0..1 first.
struct Premultiplied {
  float r, g, b, a;
};
Premultiplied Premultiply(Color c, float alpha) {
  const float a = std::clamp(c.a * alpha, 0.0f, 1.0f);
  return {std::clamp(c.r, 0.0f, 1.0f) * a, std::clamp(c.g, 0.0f, 1.0f) * a, std::clamp(c.b, 0.0f, 1.0f) * a, a};
}

std::uint32_t Pack(float r, float g, float b, float a) {
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)); };
  return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// The box gradient in device pixels: t = clamp((sd + f/2) / f) with sd the signed distance from the rounded
// rectangle, evaluated at pixel centres in the paint's own (user) coordinates.
class BoxField {
 public:
  BoxField(const Paint& p, const Transform& t, float alpha) : t_(t) {
    cx_ = p.x0 + p.x1 * 0.5f;
    cy_ = p.y0 + p.y1 * 0.5f;
    r_ = p.radius;
    f_ = p.feather;
    innerX_ = p.x1 * 0.5f - r_;
    innerY_ = p.y1 * 0.5f - r_;
    const Premultiplied in = Premultiply(p.inner, alpha);
    const Premultiplied out = Premultiply(p.outer, alpha);
    for (std::size_t i = 0; i < ramp_.size(); ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(ramp_.size() - 1);
      ramp_[i] = Pack(in.r + (out.r - in.r) * k, in.g + (out.g - in.g) * k, in.b + (out.b - in.b) * k,
                      in.a + (out.a - in.a) * k);
    }
  }

  // Distances along each axis beyond the inner (corner-centre) rectangle, for a device column or row.
  float Dx(int px) const { return std::fabs((static_cast<float>(px) + 0.5f - t_.tx) / t_.sx - cx_) - innerX_; }
  float Dy(int py) const { return std::fabs((static_cast<float>(py) + 0.5f - t_.ty) / t_.sy - cy_) - innerY_; }

  std::uint32_t At(float dx, float dy) const {
    const float ox = std::max(dx, 0.0f);
    const float oy = std::max(dy, 0.0f);
    const float sd = std::min(std::max(dx, dy), 0.0f) + std::sqrt(ox * ox + oy * oy) - r_;
    const float k = std::clamp((sd + f_ * 0.5f) / f_, 0.0f, 1.0f);
    return ramp_[static_cast<std::size_t>(k * static_cast<float>(ramp_.size() - 1) + 0.5f)];
  }
  std::uint32_t Inner() const { return ramp_.front(); }
  std::uint32_t Outer() const { return ramp_.back(); }

  // Rows whose dy is at most this give the same colours: the vertical distance no longer matters there.
  float RowIndependentBelow() const { return -(r_ + f_ * 0.5f); }

 private:
  Transform t_;
  float cx_ = 0.0f, cy_ = 0.0f, r_ = 0.0f, f_ = 1.0f, innerX_ = 0.0f, innerY_ = 0.0f;
  std::array<std::uint32_t, 256> ramp_{};
};

PixelRect OuterPixels(float x0, float y0, float x1, float y1) {
  return {ToPixel(std::floor(std::min(x0, x1))), ToPixel(std::floor(std::min(y0, y1))),
          ToPixel(std::ceil(std::max(x0, x1))), ToPixel(std::ceil(std::max(y0, y1)))};
}

PixelRect InnerPixels(float x0, float y0, float x1, float y1) {
  return {ToPixel(std::ceil(std::min(x0, x1))), ToPixel(std::ceil(std::min(y0, y1))),
          ToPixel(std::floor(std::max(x0, x1))), ToPixel(std::floor(std::max(y0, y1)))};
}

void SetSolid(cairo_t* cr, std::uint32_t premultiplied) {
  const double a = static_cast<double>(premultiplied >> 24) / 255.0;
  if (a <= 0.0) {
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.0);
    return;
  }
  auto channel = [&](int shift) { return static_cast<double>((premultiplied >> shift) & 0xFFu) / 255.0 / a; };
  cairo_set_source_rgba(cr, channel(16), channel(8), channel(0), a);
}

void AddRect(cairo_t* cr, const PixelRect& r) { cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0); }

// Fills the path within `region`, less `hole` when given. Both are whole-pixel rectangles, so Cairo clips to exact
// pixel sets and neighbouring parts meet without seams. Cairo is fastest with one rectangular clip, so a region with
// a hole is filled as the (up to four) rectangles around the hole.
void FillPathWithin(cairo_t* cr, const PathBuilder& path, const PixelRect& whole, const PixelRect* hole,
                    const PixelRect& within) {
  const PixelRect region = Intersect(whole, within);
  if (region.Empty()) return;
  PixelRect pieces[4];
  std::size_t count = 0;
  const PixelRect h = hole != nullptr ? Intersect(region, *hole) : PixelRect{};
  if (h.Empty()) {
    pieces[count++] = region;
  } else {
    const PixelRect around[4] = {{region.x0, region.y0, region.x1, h.y0},
                                 {region.x0, h.y1, region.x1, region.y1},
                                 {region.x0, h.y0, h.x0, h.y1},
                                 {h.x1, h.y0, region.x1, h.y1}};
    for (const PixelRect& p : around) {
      if (!p.Empty()) pieces[count++] = p;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    cairo_save(cr);
    cairo_new_path(cr);
    AddRect(cr, pieces[i]);
    cairo_clip(cr);
    cairo_new_path(cr);
    path.AppendForFill(cr);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

}  // namespace

void SetSource(cairo_t* cr, const Paint& paint, const Transform& toDevice, float alpha) {
  switch (paint.kind) {
    case PaintKind::kLinear: {
      cairo_pattern_t* pattern = cairo_pattern_create_linear(paint.x0, paint.y0, paint.x1, paint.y1);
      AddStop(pattern, 0.0, paint.inner, alpha);
      AddStop(pattern, 1.0, paint.outer, alpha);
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
      SetPatternTransform(pattern, toDevice);
      cairo_set_source(cr, pattern);
      cairo_pattern_destroy(pattern);
      return;
    }
    case PaintKind::kRadial: {
      cairo_pattern_t* pattern = cairo_pattern_create_radial(paint.x0, paint.y0, paint.x1, paint.x0, paint.y0, paint.y1);
      AddStop(pattern, 0.0, paint.inner, alpha);
      AddStop(pattern, 1.0, paint.outer, alpha);
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
      SetPatternTransform(pattern, toDevice);
      cairo_set_source(cr, pattern);
      cairo_pattern_destroy(pattern);
      return;
    }
    case PaintKind::kSolid:
    case PaintKind::kBox:  // used where a pattern is needed (text, strokes): its inner colour
      cairo_set_source_rgba(cr, paint.inner.r, paint.inner.g, paint.inner.b, static_cast<double>(paint.inner.a) * alpha);
      return;
  }
}

bool PlanBoxBand(const Bounds& pathBounds, const Paint& paint, const Transform& toDevice, float alpha,
                 const PixelRect& limit, BoxBand& planned) {
  if (toDevice.sx == 0.0f || toDevice.sy == 0.0f) return false;
  // Frames tend to repeat: when this plan matches the one the slot held, its rendered band is still good.
  BoxBand out;
  out.paint = paint;
  out.toDevice = toDevice;
  out.alpha = alpha;
  const BoxField field(paint, toDevice, alpha);
  out.inner = field.Inner();
  out.outer = field.Outer();
  auto devX = [&](float x) { return x * toDevice.sx + toDevice.tx; };
  auto devY = [&](float y) { return y * toDevice.sy + toDevice.ty; };

  out.reach = Intersect(limit, OuterPixels(pathBounds.minX, pathBounds.minY, pathBounds.maxX, pathBounds.maxY));
  if (out.reach.Empty()) return false;
  // Pixels beyond the rectangle grown by half the feather are all the outer colour.
  const float halfFeather = paint.feather * 0.5f;
  PixelRect band = OuterPixels(devX(paint.x0 - halfFeather), devY(paint.y0 - halfFeather),
                               devX(paint.x0 + paint.x1 + halfFeather), devY(paint.y0 + paint.y1 + halfFeather));
  out.band = Intersect({band.x0 - 1, band.y0 - 1, band.x1 + 1, band.y1 + 1}, out.reach);
  out.core = {};
  const auto keep = [&planned, &out] {
    const bool same = planned.ready && SamePlan(planned, out);
    planned.paint = out.paint;
    planned.toDevice = out.toDevice;
    planned.alpha = out.alpha;
    planned.inner = out.inner;
    planned.outer = out.outer;
    planned.reach = out.reach;
    planned.band = out.band;
    planned.core = out.core;
    planned.ready = same;
  };
  if (out.band.Empty()) {
    keep();
    return (out.outer >> 24) != 0;
  }

  // Pixels deeper inside than the feather reaches are all the inner colour: a plain fill is cheaper there.
  const float inset = std::min(0.0f, paint.radius - halfFeather);
  const float innerHalfW = paint.x1 * 0.5f - paint.radius + inset;
  const float innerHalfH = paint.y1 * 0.5f - paint.radius + inset;
  if (innerHalfW > 0.0f && innerHalfH > 0.0f) {
    const float cx = paint.x0 + paint.x1 * 0.5f;
    const float cy = paint.y0 + paint.y1 * 0.5f;
    out.core = Intersect(InnerPixels(devX(cx - innerHalfW), devY(cy - innerHalfH), devX(cx + innerHalfW),
                                     devY(cy + innerHalfH)),
                         out.band);
  }
  keep();
  return true;
}

void RenderBoxBand(BoxBand& b) {
  if (b.band.Empty() || b.ready) return;
  b.ready = true;
  const BoxField field(b.paint, b.toDevice, b.alpha);
  const PixelRect& band = b.band;
  const PixelRect& core = b.core;
  const bool hasCore = !core.Empty();
  // Every pixel of the band outside the core (pixels under the core are never read).
  const int w = band.x1 - band.x0;
  const int h = band.y1 - band.y0;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (b.pixels.size() < count) b.pixels.resize(count);  // grows only, so no clearing on reuse
  std::uint32_t* pixels = b.pixels.data();
  const int coreX0 = hasCore ? core.x0 - band.x0 : w;
  const int coreX1 = hasCore ? core.x1 - band.x0 : w;
  std::vector<float> dxs;
  dxs.resize(static_cast<std::size_t>(w));
  for (int i = 0; i < w; ++i) dxs[static_cast<std::size_t>(i)] = field.Dx(band.x0 + i);
  const float independent = field.RowIndependentBelow();
  int templateRow = -1;
  for (int j = 0; j < h; ++j) {
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(j) * w;
    const int py = band.y0 + j;
    const bool inCoreRows = hasCore && py >= core.y0 && py < core.y1;
    // Columns to fill on this row: all of them, or only those beside the core.
    const int skipFrom = inCoreRows ? coreX0 : w;
    const int skipTo = inCoreRows ? coreX1 : w;
    const float dy = field.Dy(py);
    if (dy <= independent) {
      // Far enough from the top and bottom edges the rows are alike: compute one, copy it.
      if (templateRow < 0) {
        templateRow = j;
        for (int i = 0; i < w; ++i) row[i] = field.At(dxs[static_cast<std::size_t>(i)], independent - 1.0f);
        continue;
      }
      const std::uint32_t* source = pixels + static_cast<std::ptrdiff_t>(templateRow) * w;
      std::memcpy(row, source, static_cast<std::size_t>(skipFrom) * 4);
      std::memcpy(row + skipTo, source + skipTo, static_cast<std::size_t>(w - skipTo) * 4);
      continue;
    }
    for (int i = 0; i < coreX0; ++i) row[i] = field.At(dxs[static_cast<std::size_t>(i)], dy);
    // Between the core's columns the colour depends on the row alone (and is never read on the core's rows).
    if (hasCore && !inCoreRows) {
      std::fill(row + coreX0, row + coreX1, field.At(dxs[static_cast<std::size_t>(coreX0)], dy));
    }
    for (int i = coreX1; i < w; ++i) row[i] = field.At(dxs[static_cast<std::size_t>(i)], dy);
  }
}

void DrawBoxBand(cairo_t* cr, const PathBuilder& path, const BoxBand& b, const PixelRect& within) {
  // Three pixel-exact parts: the core in the inner colour, the band from its image, the rest in the outer colour.
  // (Cairo's padded image sources are slow, so the image is used only where it has pixels.)
  if (b.band.Empty()) {
    SetSolid(cr, b.outer);
    FillPathWithin(cr, path, b.reach, nullptr, within);
    return;
  }
  const bool hasCore = !b.core.Empty();
  if (hasCore && (b.inner >> 24) != 0) {
    SetSolid(cr, b.inner);
    FillPathWithin(cr, path, b.core, nullptr, within);
  }
  if (Intersect(b.band, within).Empty()) return;
  const int w = b.band.x1 - b.band.x0;
  const int h = b.band.y1 - b.band.y0;
  // Cairo only reads the pixels here; the cast follows its interface.
  auto* data = const_cast<std::uint32_t*>(b.pixels.data());
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(data),
                                                                 CAIRO_FORMAT_ARGB32, w, h, w * 4);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, -b.band.x0, -b.band.y0);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_set_source(cr, pattern);
  FillPathWithin(cr, path, b.band, hasCore ? &b.core : nullptr, within);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);  // let go of the pattern before its pixels go
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(surface);
  const bool bandCoversReach =
      b.band.x0 <= b.reach.x0 && b.band.y0 <= b.reach.y0 && b.band.x1 >= b.reach.x1 && b.band.y1 >= b.reach.y1;
  if ((b.outer >> 24) != 0 && !bandCoversReach) {
    SetSolid(cr, b.outer);
    FillPathWithin(cr, path, b.reach, &b.band, within);
  }
}

void PlanGradientImage(const PixelRect& rect, const Paint& paint, const Transform& toDevice, float alpha,
                       GradientImage& planned) {
  const bool same = planned.ready && SameRect(planned.rect, rect) && SamePaint(planned.paint, paint) &&
                    planned.toDevice.sx == toDevice.sx && planned.toDevice.sy == toDevice.sy &&
                    planned.toDevice.tx == toDevice.tx && planned.toDevice.ty == toDevice.ty &&
                    planned.alpha == alpha;
  planned.rect = rect;
  planned.paint = paint;
  planned.toDevice = toDevice;
  planned.alpha = alpha;
  planned.opaque = alpha >= 1.0f && paint.inner.a >= 1.0f && paint.outer.a >= 1.0f;
  planned.ready = same;
}

void RenderGradientImage(GradientImage& g) {
  if (g.ready || g.rect.Empty()) return;
  g.ready = true;
  const int w = g.rect.x1 - g.rect.x0;
  const int h = g.rect.y1 - g.rect.y0;
  g.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // 256 premultiplied steps from inner to outer.
  std::array<std::uint32_t, 256> ramp{};
  const Premultiplied in = Premultiply(g.paint.inner, g.alpha);
  const Premultiplied out = Premultiply(g.paint.outer, g.alpha);
  for (std::size_t i = 0; i < ramp.size(); ++i) {
    const float k = static_cast<float>(i) / 255.0f;
    ramp[i] = Pack(in.r + (out.r - in.r) * k, in.g + (out.g - in.g) * k, in.b + (out.b - in.b) * k,
                   in.a + (out.a - in.a) * k);
  }
  // t is affine in the device position: t = a x + b y + c, with (x, y) a pixel centre.
  const Transform& d = g.toDevice;
  const double dx = static_cast<double>(g.paint.x1) - g.paint.x0;
  const double dy = static_cast<double>(g.paint.y1) - g.paint.y0;
  const double length2 = dx * dx + dy * dy;
  const double a = length2 > 0.0 ? dx / length2 / d.sx : 0.0;
  const double b = length2 > 0.0 ? dy / length2 / d.sy : 0.0;
  const double c = length2 > 0.0 ? (-(d.tx / d.sx) - g.paint.x0) * dx / length2 + (-(d.ty / d.sy) - g.paint.y0) * dy / length2
                                 : 0.0;
  auto colour = [&ramp](double t) {
    return ramp[static_cast<std::size_t>(std::clamp(t, 0.0, 1.0) * 255.0 + 0.5)];
  };
  for (int j = 0; j < h; ++j) {
    std::uint32_t* row = g.pixels.data() + static_cast<std::ptrdiff_t>(j) * w;
    const double y = g.rect.y0 + j + 0.5;
    const double start = a * (g.rect.x0 + 0.5) + b * y + c;
    if (a == 0.0) {
      std::fill_n(row, w, colour(start));
      continue;
    }
    for (int i = 0; i < w; ++i) row[i] = colour(start + a * i);
  }
}

void SetImageSource(cairo_t* cr, const GradientImage& g) {
  const int w = g.rect.x1 - g.rect.x0;
  const int h = g.rect.y1 - g.rect.y0;
  // Cairo only reads the pixels; the cast follows its interface.
  auto* data = const_cast<std::uint32_t*>(g.pixels.data());
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(data), g.opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h, w * 4);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, -g.rect.x0, -g.rect.y0);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(surface);  // the pattern holds it until the source changes
}

}  // namespace vg::detail
