/*
 * Wraps a Cairo ARGB32 image surface and owns one reference to it, released on destruction or
 * move-assignment. It can allocate its own pixels, draw into caller memory, or take an extra
 * reference on an existing surface. A moved-from Image holds null, and its accessors then return 0
 * or null. Data flushes Cairo before handing out pixels; whoever writes through that pointer calls
 * MarkDirty afterwards.
 */
#include "vg/image.h"

#include <cairo.h>

#include <cstring>
#include <stdexcept>
#include <utility>

#include "cairo_setup.h"

namespace vg {
namespace {

constexpr int kMaxSide = 32767;  // Cairo's limit for image surfaces

// Sides run from 1 to kMaxSide inclusive, so zero and negative sizes are rejected before Cairo
// sees them.
bool ValidSize(int width, int height) { return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide; }

// Turns a premultiplied channel back into a straight one, rounded to nearest: channel 64 at alpha
// 128 gives (16320 + 64) / 128 = 128. Alpha must be nonzero.
std::uint8_t Unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
  return static_cast<std::uint8_t>((channel * 255u + alpha / 2u) / alpha);
}

}  // namespace

Image::Image(int width, int height) {
  if (!ValidSize(width, height)) throw std::invalid_argument("vg::Image: size out of range");
  detail::PrepareCairo();
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    throw std::invalid_argument("vg::Image: cannot allocate the surface");
  }
}

Image::Image(std::uint8_t* pixels, int width, int height, int stride) {
  // Rows need at least 4 bytes per pixel and must be 4-byte aligned. Cairo draws straight into
  // this memory without copying it, so the caller keeps ownership and must keep it alive for the
  // surface's lifetime.
  if (pixels == nullptr || !ValidSize(width, height) || stride < width * 4 || stride % 4 != 0) {
    throw std::invalid_argument("vg::Image: bad memory or size");
  }
  detail::PrepareCairo();
  surface_ = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    throw std::invalid_argument("vg::Image: Cairo refused the memory");
  }
}

// Takes over a reference that is already held and checks nothing, so FromSurface does the checks.
Image::Image(cairo_surface_t* adopted) : surface_(adopted) {}

Image Image::FromSurface(cairo_surface_t* surface) {
  if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    throw std::invalid_argument("vg::Image: not an ARGB32 image surface");
  }
  // The extra reference leaves the caller's own reference theirs to release.
  return Image(cairo_surface_reference(surface));
}

Image::Image(Image&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Image& Image::operator=(Image&& other) noexcept {
  if (this != &other) {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
  }
  return *this;
}

Image::~Image() {
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

int Image::Width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Image::Height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }
int Image::Stride() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }

std::uint8_t* Image::Data() {
  if (surface_ == nullptr) return nullptr;
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

const std::uint8_t* Image::Data() const {
  if (surface_ == nullptr) return nullptr;
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

void Image::MarkDirty() {
  if (surface_ != nullptr) cairo_surface_mark_dirty(surface_);
}

Pixel Image::PixelAt(int x, int y) const {
  if (surface_ == nullptr || x < 0 || y < 0 || x >= Width() || y >= Height()) return {};
  const std::uint8_t* row = Data() + static_cast<std::ptrdiff_t>(y) * Stride();
  std::uint32_t value = 0;
  // memcpy avoids an unaligned or type-punned read. ARGB32 pixels are native-endian 32-bit words
  // with alpha in the top byte.
  std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
  const std::uint32_t a = value >> 24;
  // A fully transparent pixel carries no colour, and returning here also keeps Unpremultiply from
  // dividing by zero.
  if (a == 0) return {};
  return {Unpremultiply((value >> 16) & 0xFFu, a), Unpremultiply((value >> 8) & 0xFFu, a),
          Unpremultiply(value & 0xFFu, a), static_cast<std::uint8_t>(a)};
}

void Image::Clear(Color color) {
  if (surface_ == nullptr) return;
  cairo_t* cr = cairo_create(surface_);
  // SOURCE replaces every pixel, alpha included, instead of blending over it.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
}

bool Image::WritePng(const std::string& path) const {
  if (surface_ == nullptr) return false;
  // Flushing first puts any pending Cairo drawing into the written file.
  cairo_surface_flush(surface_);
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace vg
