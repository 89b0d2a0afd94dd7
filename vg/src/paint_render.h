#pragma once
// Turns a Paint into what Cairo draws with. Gradients become Cairo patterns placed by the device transform; a box
// gradient, which Cairo has no pattern for, is rendered into a device-pixel image of its feathered band.
// Cairo's own transform is the identity throughout: paths and patterns are already in device pixels.

#include <cstdint>
#include <vector>

#include "path_builder.h"
#include "vg/paint.h"
#include "vg/types.h"

typedef struct _cairo cairo_t;

namespace vg::detail {

// A device rectangle in whole pixels, [x0, x1) x [y0, y1).
using PixelRect = PixelBox;
PixelRect Intersect(const PixelRect& a, const PixelRect& b);
bool SamePaint(const Paint& a, const Paint& b);
// The whole pixels that a box touches; coordinates beyond +-1e8 (or not numbers) are pinned there.
PixelRect OuterPixels(const Bounds& b);
// The whole pixels that lie inside a box.
PixelRect InnerPixels(const Bounds& b);
int ToPixel(float v);

// Sets the Cairo source for a solid, linear or radial paint under the user-to-device transform `toDevice`, with
// every colour's alpha multiplied by `alpha`.
void SetSource(cairo_t* cr, const Paint& paint, const Transform& toDevice, float alpha);

// A box-gradient fill in device pixels, planned when it is recorded, its band image computed when the frame ends
// and drawn box by box:
//  - core: pixels deeper inside than the feather reaches, all the inner colour (drawn as a plain fill);
//  - band: the pixels around the edge where the colour changes, from an image of exactly those pixels;
//  - the rest of `reach` (the path's pixels within the limit): the outer colour.
struct BoxBand {
  PixelRect reach;
  PixelRect band;
  PixelRect core;
  std::uint32_t inner = 0;  // premultiplied ARGB32
  std::uint32_t outer = 0;
  Paint paint;
  Transform toDevice;
  float alpha = 1.0f;
  std::vector<std::uint32_t> pixels;  // the band's pixels, row after row
  bool ready = false;                 // pixels hold this plan's band
};

// Plans the fill of a path with these bounds (device pixels) into `planned`, keeping its rendered pixels when the
// slot last held the same plan; false when it would draw nothing.
bool PlanBoxBand(const Bounds& pathBounds, const Paint& paint, const Transform& toDevice, float alpha,
                 const PixelRect& limit, BoxBand& out);
// Computes the band's pixels unless they are ready. [thread-safe] for distinct bands.
void RenderBoxBand(BoxBand& band);
// Fills `path` with the planned and rendered box gradient, as far as it lies within `within` (device pixels; the
// caller's clip, so that parts wholly outside it are not even tried).
void DrawBoxBand(cairo_t* cr, const PathBuilder& path, const BoxBand& band, const PixelRect& within);

// A linear-gradient fill in device pixels: the gradient rendered into an image over the pixels the fill may touch,
// kept from frame to frame while the plan stays the same. (Cairo's own gradients cost several nanoseconds a pixel,
// most of all along antialiased edges; an image source costs a fraction of that.)
struct GradientImage {
  PixelRect rect;
  Paint paint;
  Transform toDevice;
  float alpha = 1.0f;
  bool opaque = false;  // every pixel opaque: drawn as an image without alpha, which composites as a copy
  bool ready = false;
  std::vector<std::uint32_t> pixels;
};

// Plans a linear-gradient fill over `rect` (not empty) into `planned`, keeping its pixels when the plan is the one it
// held.
void PlanGradientImage(const PixelRect& rect, const Paint& paint, const Transform& toDevice, float alpha,
                       GradientImage& planned);
// Computes the image's pixels unless they are ready. [thread-safe] for distinct images.
void RenderGradientImage(GradientImage& image);
// Makes the rendered image Cairo's source.
void SetImageSource(cairo_t* cr, const GradientImage& image);

}  // namespace vg::detail
