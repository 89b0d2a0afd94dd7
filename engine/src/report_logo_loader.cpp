#include "korvelin/report_logo_loader.h"

#include <climits>
#include <cstdint>
#include <memory>

#include "platform/files.h"

// stb_image is compiled once, here, with only what the logo needs.
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-declarations"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace korvelin {

namespace {
constexpr std::int64_t kMaxLogoWidth = 600;

struct StbiFree {
  void operator()(stbi_uc* pixels) const noexcept { stbi_image_free(pixels); }
};
}  // namespace

bool ReadWholeFile(const std::string& path, std::string& content) {
  return platform::ReadWholeFile(path, content, kMaxLogoFileBytes);
}

bool LoadPdfLogo(const std::string& path, PdfLogoImage& image) {
  image.Clear();
  std::string content;
  if (!ReadWholeFile(path, content) || content.empty() || content.size() > INT_MAX) return false;
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<stbi_uc, StbiFree> decoded(stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(content.data()),
                                                                   static_cast<int>(content.size()), &w, &h,
                                                                   &channels, 4));
  if (!decoded || w <= 0 || h <= 0) return false;
  std::int64_t width = w, height = h;
  if (w > kMaxLogoWidth) {
    width = kMaxLogoWidth;
    height = std::int64_t{h} * kMaxLogoWidth / w;
  }
  if (height < 1) height = 1;
  image.pixels.resize(static_cast<std::size_t>(width * height * 3));
  const stbi_uc* src = decoded.get();
  auto* dst = reinterpret_cast<std::uint8_t*>(image.pixels.data());
  for (std::int64_t y = 0; y < height; ++y) {
    std::int64_t sy = y * h / height;
    for (std::int64_t x = 0; x < width; ++x) {
      std::int64_t sx = x * w / width;
      const stbi_uc* p = src + (sy * w + sx) * 4;
      unsigned a = p[3];
      for (int c = 0; c < 3; ++c) {
        *dst++ = static_cast<std::uint8_t>((p[c] * a + 255u * (255u - a)) / 255u);
      }
    }
  }
  image.width = static_cast<std::int32_t>(width);
  image.height = static_cast<std::int32_t>(height);
  return true;
}

}  // namespace korvelin
