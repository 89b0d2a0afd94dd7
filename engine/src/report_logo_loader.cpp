/*
 * Loads a PNG or JPEG logo for a PDF report. The file is read with a size cap and decoded to RGBA
 * within a pixel cap. The picture is then scaled down and flattened to three-byte RGB.
 */
#include "korvelin/report_logo_loader.h"

#include <cstdint>
#include <span>

#include "logo_decoders.h"
#include "platform/files.h"

namespace korvelin {

namespace {
constexpr std::int64_t kMaxLogoWidth = 600;
}  // namespace

bool ReadWholeFile(const std::string& path, std::string& content) {
  return platform::ReadWholeFile(path, content, kMaxLogoFileBytes);
}

bool DecodePdfLogo(std::string_view fileBytes, PdfLogoImage& image) {
  image.Clear();
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(fileBytes.data()),
                                            fileBytes.size());
  RgbaPicture picture;
  bool decoded = false;
  if (IsPng(bytes)) {
    decoded = DecodePng(bytes, kMaxLogoPixels, picture);
  } else if (IsJpeg(bytes)) {
    decoded = DecodeJpeg(bytes, kMaxLogoPixels, picture);
  }
  if (!decoded) return false;
  const std::int64_t w = picture.width;
  const std::int64_t h = picture.height;
  std::int64_t width = w, height = h;
  // Wider pictures are scaled to 600 wide and keep their ratio, so 1200x300 gives 600x150.
  if (w > kMaxLogoWidth) {
    width = kMaxLogoWidth;
    height = h * kMaxLogoWidth / w;
  }
  // A very flat picture rounds to zero rows (10000x1 gives 600x0), so at least one row is kept.
  if (height < 1) height = 1;
  image.pixels.resize(static_cast<std::size_t>(width * height * 3));
  const std::uint8_t* src = picture.pixels.data();
  auto* dst = reinterpret_cast<std::uint8_t*>(image.pixels.data());
  for (std::int64_t y = 0; y < height; ++y) {
    // Nearest-neighbour sampling: each target pixel takes the source pixel at the same relative
    // place, so target x=10 reads source x=20 when halving.
    std::int64_t sy = y * h / height;
    for (std::int64_t x = 0; x < width; ++x) {
      std::int64_t sx = x * w / width;
      const std::uint8_t* p = src + (sy * w + sx) * 4;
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

bool LoadPdfLogo(const std::string& path, PdfLogoImage& image) {
  image.Clear();
  std::string content;
  if (!ReadWholeFile(path, content) || content.empty()) return false;
  return DecodePdfLogo(content, image);
}

}  // namespace korvelin
