#pragma once
// The report logo's file formats, decoded by the system's PNG and JPEG libraries, which are maintained for hostile
// input. Pure functions. [thread-safe]

#include <cstdint>
#include <span>
#include <vector>

namespace korvelin {

// Pixels of red, green, blue and alpha, rows from the top.
struct RgbaPicture {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::vector<std::uint8_t> pixels;
};

bool IsPng(std::span<const std::uint8_t> bytes);
bool IsJpeg(std::span<const std::uint8_t> bytes);

// Each reads the dimensions first and refuses (false) a picture of more than maxPixels without decoding it, as it
// refuses a damaged file. 16-bit samples keep their high byte; no gamma or colour profile is applied.
bool DecodePng(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, RgbaPicture& picture);
bool DecodeJpeg(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, RgbaPicture& picture);

}  // namespace korvelin
