#pragma once
// Pictures written by the tests for the report logo: PNG files of any colour type made byte by byte (so that a
// header may declare what a decoder must refuse), JPEG files through libjpeg, and a JPEG crafted to break decoders.

#include <cstdint>
#include <functional>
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

// A PNG file: its header, optional palette and transparency chunks, and rows made one at a time, so that a picture
// of any size costs the memory of one row.
struct PngSpec {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  int bitDepth = 8;
  int colorType = 6;    // 0 gray, 2 RGB, 3 palette, 4 gray + alpha, 6 RGBA
  std::string palette;  // PLTE: red, green, blue per entry
  std::string trns;     // tRNS as it stands in the file
  std::string extra;    // whole chunks (see PngChunk), or any bytes, put between tRNS and the pixels
  // The samples of row y, packed as the file stores them (no filter byte); an empty function gives zero rows.
  std::function<void(std::uint32_t y, std::string& row)> row;
};
std::string PngBytes(const PngSpec& spec);
// One chunk: length, type, data and CRC.
std::string PngChunk(const char* type, const std::string& data);

// Writes the pixels (rows from the top) as 8-bit RGBA PNG, or as JPEG (alpha dropped); true on success.
bool WritePng(const std::string& path, int w, int h, const std::vector<Rgba>& pixels);
bool WriteJpeg(const std::string& path, int w, int h, const std::vector<Rgba>& pixels, bool progressive = false);
bool WriteFile(const std::string& path, const std::string& bytes);

// A JPEG whose Huffman table declares more than 256 codes: old decoders write past their tables on it.
std::string OverfullHuffmanJpeg();

// A fresh, empty folder under the test's temporary folder.
std::string FreshFolder(const std::string& name);

}  // namespace testing_support
