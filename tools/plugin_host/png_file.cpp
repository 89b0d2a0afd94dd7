/*
 * Encodes 0x00RRGGBB pixel words as a PNG through Cairo. The words are copied into an RGB24 image
 * surface, and the surface is streamed through a small write callback into a file opened by the
 * host's own OpenFile.
 */
#include "png_file.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>

#include "host_platform.h"

namespace kvhost {

namespace {

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  // A short fwrite is reported to Cairo as a write error, which ends the PNG stream with a
  // failure.
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                  : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

bool WriteRgbPng(const std::uint32_t* pixels, int width, int height, const std::string& path, std::string* error) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(surface);
  std::uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Rows are copied one by one because the surface stride may be wider than width * 4 bytes. Each
  // word goes in unchanged, since RGB24 stores one native 32-bit word per pixel with the top byte
  // unused.
  for (int row = 0; row < height; ++row) {
    std::memcpy(data + static_cast<std::ptrdiff_t>(row) * stride, pixels + static_cast<std::ptrdiff_t>(row) * width,
                static_cast<std::size_t>(width) * 4);
  }
  cairo_surface_mark_dirty(surface);
  // The file is opened here rather than by Cairo, so that its name is UTF-8 on every system.
  std::FILE* file = OpenFile(path, "wb");
  bool written = false;
  if (file != nullptr) {
    written = cairo_surface_write_to_png_stream(surface, WriteToFile, file) == CAIRO_STATUS_SUCCESS;
    // fclose still runs after a failed encode. A failed close also counts as a failure.
    written = std::fclose(file) == 0 && written;
  }
  cairo_surface_destroy(surface);
  if (!written && error != nullptr) *error = "the PNG file could not be written";
  return written;
}

}  // namespace kvhost
