#include <gtest/gtest.h>

#include <fstream>

#include "korvelin/report_logo_loader.h"
#include "test_images.h"

using korvelin::LoadPdfLogo;
using korvelin::PdfLogoImage;
using testing_support::MakePicture;
using testing_support::Rgba;

namespace {

// Every pixel different enough to tell which source pixel was taken.
Rgba Pattern(int x, int y) {
  return {static_cast<std::uint8_t>(x % 251), static_cast<std::uint8_t>(y % 241),
          static_cast<std::uint8_t>((x / 251) * 16 + (y / 241)), 255};
}

std::array<std::uint8_t, 3> PixelAt(const PdfLogoImage& image, int x, int y) {
  auto at = static_cast<std::size_t>((y * image.width + x) * 3);
  return {static_cast<std::uint8_t>(image.pixels[at]), static_cast<std::uint8_t>(image.pixels[at + 1]),
          static_cast<std::uint8_t>(image.pixels[at + 2])};
}

TEST(ReportLogo, WideLogosShrinkTo600ByNearestNeighbour) {
  struct Case {
    int w, h;
    int width, height;
  };
  const Case cases[] = {{1200, 300, 600, 150}, {601, 1, 600, 1}, {600, 400, 600, 400}, {1, 1, 1, 1}, {5000, 3, 600, 1}};
  const std::string folder = testing_support::FreshFolder("logo-sizes");
  for (const Case& c : cases) {
    const std::string path = folder + "/" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
    ASSERT_TRUE(testing_support::WritePng(path, c.w, c.h, MakePicture(c.w, c.h, Pattern)));
    PdfLogoImage image;
    ASSERT_TRUE(LoadPdfLogo(path, image)) << path;
    ASSERT_EQ(image.width, c.width) << path;
    ASSERT_EQ(image.height, c.height) << path;
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width * c.height * 3));
    for (int y = 0; y < image.height; ++y) {
      int sy = static_cast<int>(std::int64_t{y} * c.h / c.height);
      for (int x = 0; x < image.width; ++x) {
        int sx = static_cast<int>(std::int64_t{x} * c.w / c.width);
        Rgba p = Pattern(sx, sy);
        ASSERT_EQ(PixelAt(image, x, y), (std::array<std::uint8_t, 3>{p.r, p.g, p.b}))
            << path << " at " << x << "," << y;
      }
    }
  }
}

TEST(ReportLogo, TransparencyIsFlattenedOnWhite) {
  struct Case {
    Rgba source;
    std::array<std::uint8_t, 3> flattened;
  };
  const Case cases[] = {
      {{200, 10, 50, 0}, {255, 255, 255}},    // fully transparent: white whatever its colour
      {{200, 10, 50, 255}, {200, 10, 50}},    // opaque keeps its colour
      {{0, 0, 0, 128}, {127, 127, 127}},      // (0 x 128 + 255 x 127) / 255
      {{255, 0, 100, 128}, {255, 127, 177}},  // (100 x 128 + 255 x 127) / 255 = 177.2
  };
  std::vector<Rgba> row;
  for (const Case& c : cases) row.push_back(c.source);
  const std::string path = testing_support::FreshFolder("logo-alpha") + "/alpha.png";
  ASSERT_TRUE(testing_support::WritePng(path, static_cast<int>(row.size()), 1, row));
  PdfLogoImage image;
  ASSERT_TRUE(LoadPdfLogo(path, image));
  for (int x = 0; x < std::ssize(row); ++x) EXPECT_EQ(PixelAt(image, x, 0), cases[x].flattened) << x;
}

TEST(ReportLogo, OpensJpegAndUtf8Paths) {
  const std::string folder = testing_support::FreshFolder("ロゴ画像 フォルダ");
  const std::string png = folder + "/ロゴ.png";
  const std::string jpeg = folder + "/logo.jpg";
  ASSERT_TRUE(testing_support::WritePng(png, 4, 3, MakePicture(4, 3, Pattern)));
  ASSERT_TRUE(testing_support::WriteJpeg(jpeg, 16, 8, MakePicture(16, 8, [](int, int) {
                                           return Rgba{90, 90, 90, 255};
                                         })));
  PdfLogoImage image;
  EXPECT_TRUE(LoadPdfLogo(png, image));
  EXPECT_EQ(image.width, 4);
  EXPECT_TRUE(LoadPdfLogo(jpeg, image));
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(image.height, 8);
}

TEST(ReportLogo, WhatIsNoPictureLeavesTheImageEmpty) {
  const std::string folder = testing_support::FreshFolder("logo-bad");
  std::ofstream(folder + "/empty.png", std::ios::binary).flush();
  std::ofstream(folder + "/text.png") << "not a picture at all\n";
  std::string pngHead("\x89PNG\r\n\x1a\n", 8);
  std::ofstream(folder + "/cut.png", std::ios::binary) << pngHead << "\0\0\0\rIHDR";
  const std::string paths[] = {folder + "/empty.png",
                               folder + "/text.png",
                               folder + "/cut.png",
                               folder + "/missing.png",
                               folder,
                               "/dev/zero",
                               ""};
  for (const std::string& path : paths) {
    PdfLogoImage image;
    image.width = 1;
    image.height = 1;
    image.pixels = "abc";
    EXPECT_FALSE(LoadPdfLogo(path, image)) << path;
    EXPECT_EQ(image.width, 0) << path;
    EXPECT_EQ(image.height, 0) << path;
    EXPECT_TRUE(image.pixels.empty()) << path;
  }
}

}  // namespace
