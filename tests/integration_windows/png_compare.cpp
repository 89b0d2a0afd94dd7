// kv_png_compare A.png B.png [--tolerance N] [--max-share PERCENT] [--expect-different]
// Compares two screenshots pixel by pixel: a pixel differs when one of its colour channels differs by more than N
// (default 0). Prints the size, the largest channel difference and how many pixels differ; exits 0 when the images
// have the same size and at most PERCENT of the pixels (default 0) differ, 1 otherwise. --expect-different turns it
// round: 0 only when more than PERCENT differ (a picture that must not match, e.g. another language's).
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

cairo_status_t ReadFromFile(void* closure, unsigned char* data, unsigned int length) {
  return std::fread(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                : CAIRO_STATUS_READ_ERROR;
}

cairo_surface_t* Load(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadFromFile, file);
  std::fclose(file);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: kv_png_compare A.png B.png [--tolerance N] [--max-share PERCENT] [--expect-different]\n",
               stderr);
    return 2;
  }
  int tolerance = 0;
  double maxShare = 0;
  bool expectDifferent = false;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--tolerance" && i + 1 < argc) {
      tolerance = std::atoi(argv[++i]);
    } else if (arg == "--max-share" && i + 1 < argc) {
      maxShare = std::strtod(argv[++i], nullptr);
    } else if (arg == "--expect-different") {
      expectDifferent = true;
    } else {
      std::fprintf(stderr, "kv_png_compare: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  cairo_surface_t* a = Load(argv[1]);
  cairo_surface_t* b = Load(argv[2]);
  if (a == nullptr || b == nullptr) {
    std::printf("cannot read %s\n", a == nullptr ? argv[1] : argv[2]);
    return 1;
  }
  const int width = cairo_image_surface_get_width(a);
  const int height = cairo_image_surface_get_height(a);
  if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b)) {
    std::printf("sizes differ: %d x %d and %d x %d\n", width, height, cairo_image_surface_get_width(b),
                cairo_image_surface_get_height(b));
    return expectDifferent ? 0 : 1;
  }
  const int strideA = cairo_image_surface_get_stride(a);
  const int strideB = cairo_image_surface_get_stride(b);
  const unsigned char* dataA = cairo_image_surface_get_data(a);
  const unsigned char* dataB = cairo_image_surface_get_data(b);
  long differing = 0;
  int largest = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t pa = 0;
      std::uint32_t pb = 0;
      std::memcpy(&pa, dataA + static_cast<std::ptrdiff_t>(y) * strideA + x * 4, 4);
      std::memcpy(&pb, dataB + static_cast<std::ptrdiff_t>(y) * strideB + x * 4, 4);
      int worst = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((pa >> shift) & 0xFFu);
        const int cb = static_cast<int>((pb >> shift) & 0xFFu);
        worst = std::max(worst, std::abs(ca - cb));
      }
      largest = std::max(largest, worst);
      if (worst > tolerance) ++differing;
    }
  }
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
  const double share = 100.0 * static_cast<double>(differing) / (static_cast<double>(width) * height);
  std::printf("size %d x %d, largest channel difference %d, pixels differing by more than %d: %ld (%.3f %%)\n", width,
              height, largest, tolerance, differing, share);
  const bool matches = share <= maxShare;
  return matches != expectDifferent ? 0 : 1;
}
