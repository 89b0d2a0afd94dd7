/*
 * Writes test pictures to disk with the stb image writer, which is compiled into this file, and
 * makes empty folders for them under the gtest temporary folder. Pixel buffers from MakePicture go
 * to stb as tightly packed four-channel rows.
 */
#include "test_images.h"

#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-declarations"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace testing_support {

// stb reads the vector's bytes as r, g, b, a with no padding, so any padding here would shift
// every pixel.
static_assert(sizeof(Rgba) == 4);

bool WritePng(const std::string& path, int w, int h, const std::vector<Rgba>& pixels) {
  // The row stride is w * 4 bytes; stb returns 0 on failure.
  return stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}

bool WriteJpeg(const std::string& path, int w, int h, const std::vector<Rgba>& pixels) {
  // 95 is the JPEG quality on stb's 1 to 100 scale.
  return stbi_write_jpg(path.c_str(), w, h, 4, pixels.data(), 95) != 0;
}

std::string FreshFolder(const std::string& name) {
  std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "korvelin-engine-tests" / name;
  // Removes whatever an earlier run left there, so the folder starts empty.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

}  // namespace testing_support
