#pragma once
// Small pictures written by the tests, for the report logo.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// A w x h picture whose pixel (x, y) is f(x, y).
template <typename F>
std::vector<Rgba> MakePicture(int w, int h, F f) {
  std::vector<Rgba> pixels;
  pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels.push_back(f(x, y));
  }
  return pixels;
}

// Writes the pixels (rows from the top) as PNG or JPEG by the file's ending; true on success.
bool WritePng(const std::string& path, int w, int h, const std::vector<Rgba>& pixels);
bool WriteJpeg(const std::string& path, int w, int h, const std::vector<Rgba>& pixels);

// A fresh, empty folder under the test's temporary folder.
std::string FreshFolder(const std::string& name);

}  // namespace testing_support
