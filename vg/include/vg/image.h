#pragma once
// An ARGB32 raster that the drawing context renders into: Cairo's image format (premultiplied alpha, native-endian
// 32-bit pixels). It owns its pixels, borrows memory the caller supplies, or shares an existing Cairo image surface.
// [main-thread]: one thread at a time; reading pixels while a context draws into the image is not allowed.

#include <cstdint>
#include <string>

#include "vg/color.h"

typedef struct _cairo_surface cairo_surface_t;

namespace vg {

// One pixel with straight (not premultiplied) channels.
struct Pixel {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend constexpr bool operator==(const Pixel&, const Pixel&) = default;
};

class Image {
 public:
  // A new transparent image. Throws std::invalid_argument unless 1 <= width, height <= 32767.
  Image(int width, int height);
  // Draws into the caller's memory: width x height pixels, `stride` bytes a row (at least 4 x width, a multiple of 4).
  // The memory must outlive the image. Throws std::invalid_argument on bad sizes or a null pointer.
  Image(std::uint8_t* pixels, int width, int height, int stride);
  // Shares an existing Cairo ARGB32 image surface (takes a reference of its own). Throws std::invalid_argument for
  // any other kind of surface.
  static Image FromSurface(cairo_surface_t* surface);

  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image();

  int Width() const;
  int Height() const;
  int Stride() const;  // bytes a row

  // The raw premultiplied pixels, row after row; valid until the image is destroyed. Call MarkDirty() after writing.
  std::uint8_t* Data();
  const std::uint8_t* Data() const;
  void MarkDirty();

  // The pixel at (x, y) with straight alpha; a transparent pixel outside the image.
  Pixel PixelAt(int x, int y) const;

  // Sets every pixel to the colour (transparent by default).
  void Clear(Color color = {});

  // Writes the image as a PNG file. Returns false when the file cannot be written.
  bool WritePng(const std::string& path) const;

  // The Cairo surface behind the image, for a window layer that presents it. Owned by the image.
  cairo_surface_t* Surface() const { return surface_; }

 private:
  explicit Image(cairo_surface_t* adopted);
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace vg
