/*
 * Checks the report logo loader against pictures written on the spot by the test_images helpers.
 * LoadPdfLogo reads a PNG or JPEG file into a PdfLogoImage that holds a width, a height and three
 * bytes per pixel. The tests compare those bytes with what nearest-neighbour shrinking to 600
 * columns and flattening alpha on white should give. Size limits are checked both through files
 * and through DecodePdfLogo on bytes in memory, and every failure must leave the image empty
 * rather than as it was.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "korvelin/report_logo_loader.h"
#include "test_images.h"

using korvelin::LoadPdfLogo;
using korvelin::PdfLogoImage;
using testing_support::MakePicture;
using testing_support::Rgba;

namespace {

// Every pixel different enough to tell which source pixel was taken.
Rgba Pattern(int x, int y) {
  // Red and green are the coordinates modulo 251 and 241, and blue packs the quotients, so a
  // source row or column that is off by one shows up as a wrong colour; for example (600, 1) gives
  // red 98, green 1 and blue 2 x 16 + 0 = 32.
  return {static_cast<std::uint8_t>(x % 251), static_cast<std::uint8_t>(y % 241),
          static_cast<std::uint8_t>((x / 251) * 16 + (y / 241)), 255};
}

// Pixels are packed row by row at three bytes each, with no alpha or padding, so (x, y) starts at
// (y x width + x) x 3; in a 600-wide image, (2, 1) starts at byte 1806. Each byte goes through
// uint8_t so that values above 127 compare as unsigned.
std::array<std::uint8_t, 3> PixelAt(const PdfLogoImage& image, int x, int y) {
  auto at = static_cast<std::size_t>((y * image.width + x) * 3);
  return {static_cast<std::uint8_t>(image.pixels[at]), static_cast<std::uint8_t>(image.pixels[at + 1]),
          static_cast<std::uint8_t>(image.pixels[at + 2])};
}

// A picture wider than 600 is scaled to 600 columns, with its height scaled by the same factor and
// kept at one row or more: 1200 x 300 becomes 600 x 150, and 5000 x 3 would give 0.36 rows and
// becomes 600 x 1, while 600 x 400 and 1 x 1 stay as they are.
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
      // Each output pixel takes the source pixel at the truncated position y x h / height,
      // computed in 64 bits; for 1200 x 300 shrunk to 600 x 150, output (599, 149) must hold
      // source (1198, 298).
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

// All four cases go into one 4 x 1 picture so that a single load covers them, and pixel x is
// checked against case x. Each channel becomes (c x a + 255 x (255 - a)) / 255, truncated, so
// half-transparent red 255 stays 255 while green 0 becomes 127.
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

// Folder and file names outside ASCII check that UTF-8 paths open. The same image object is reused
// for every load, so the JPEG sizes show that each load replaces the earlier result. The grey may
// drift two steps because JPEG is lossy.
TEST(ReportLogo, OpensJpegAndUtf8Paths) {
  const std::string folder = testing_support::FreshFolder("ロゴ画像 フォルダ");
  const std::string png = folder + "/ロゴ.png";
  ASSERT_TRUE(testing_support::WritePng(png, 4, 3, MakePicture(4, 3, Pattern)));
  PdfLogoImage image;
  EXPECT_TRUE(LoadPdfLogo(png, image));
  EXPECT_EQ(image.width, 4);
  for (bool progressive : {false, true}) {
    const std::string jpeg = folder + (progressive ? "/progressive.jpg" : "/logo.jpg");
    ASSERT_TRUE(testing_support::WriteJpeg(jpeg, 16, 8, MakePicture(16, 8, [](int, int) {
                                             return Rgba{90, 90, 90, 255};
                                           }),
                                           progressive));
    ASSERT_TRUE(LoadPdfLogo(jpeg, image)) << jpeg;
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 8);
    EXPECT_NEAR(static_cast<std::uint8_t>(image.pixels[0]), 90, 2) << jpeg;
  }
}

// Each case writes a two-pixel PNG of one colour type and bit depth from raw samples and compares
// the six output bytes. A gray tRNS value turns only that exact gray white, and a palette tRNS
// shorter than the palette leaves the later entries opaque.
TEST(ReportLogo, EveryPngColourTypeReadsAsRgbaFlattenedOnWhite) {
  struct Case {
    const char* name;
    int colorType;
    int bitDepth;
    std::string samples;  // two pixels
    std::string palette;
    std::string trns;
    std::array<std::uint8_t, 6> flattened;
    std::string extra = "";  // chunks beside the pixels
  };
  // A logo needs no profile, gamma or text: such chunks, even damaged ones, are passed over.
  using testing_support::PngChunk;
  // The iCCP payload is not valid deflate data and the zTXt stream stops short; the last case
  // shows that such chunks beside a paletted image are skipped rather than making the load fail.
  const std::string profileAndTexts = PngChunk("gAMA", std::string("\x00\x00\xB1\x8F", 4)) +
                                      PngChunk("iCCP", std::string("icc\0\0not deflate data", 21)) +
                                      PngChunk("tEXt", std::string("Title\0Night Drive", 17)) +
                                      PngChunk("zTXt", std::string("Comment\0\0\x78\x9c\xff", 12));
  const Case cases[] = {
      {"gray 8", 0, 8, std::string("\x00\xC8", 2), "", "", {0, 0, 0, 200, 200, 200}},
      {"gray 16 keeps the high byte", 0, 16, std::string("\x12\xFF\xC8\x01", 4), "", "", {18, 18, 18, 200, 200, 200}},
      {"gray 1", 0, 1, std::string("\x40", 1), "", "", {0, 0, 0, 255, 255, 255}},
      {"gray with a transparent value", 0, 8, std::string("\x05\x06", 2), "", std::string("\x00\x05", 2),
       {255, 255, 255, 6, 6, 6}},
      {"gray + alpha", 4, 8, std::string("\x00\x80\xC8\xFF", 4), "", "", {127, 127, 127, 200, 200, 200}},
      {"RGB", 2, 8, std::string("\xFF\x00\x64\x01\x02\x03", 6), "", "", {255, 0, 100, 1, 2, 3}},
      {"RGB 16", 2, 16, std::string("\xFF\x00\x00\xFF\x64\x00\x01\x00\x02\x00\x03\x00", 12), "", "",
       {255, 0, 100, 1, 2, 3}},
      {"palette with transparency", 3, 8, std::string("\x00\x01", 2), std::string("\xFF\x00\x64\x01\x02\x03", 6),
       std::string("\x00", 1), {255, 255, 255, 1, 2, 3}},
      {"palette with transparency beside a profile and texts", 3, 8, std::string("\x00\x01", 2),
       std::string("\xFF\x00\x64\x01\x02\x03", 6), std::string("\x00", 1), {255, 255, 255, 1, 2, 3},
       profileAndTexts},
  };
  const std::string folder = testing_support::FreshFolder("logo-colour-types");
  for (const Case& c : cases) {
    testing_support::PngSpec spec;
    spec.width = 2;
    spec.colorType = c.colorType;
    spec.bitDepth = c.bitDepth;
    spec.palette = c.palette;
    spec.trns = c.trns;
    spec.extra = c.extra;
    // Every row gets the same samples; the size check of six bytes for width 2 confirms that the
    // file has one row.
    spec.row = [&](std::uint32_t, std::string& row) { row = c.samples; };
    const std::string path = folder + "/" + c.name + ".png";
    ASSERT_TRUE(testing_support::WriteFile(path, testing_support::PngBytes(spec)));
    PdfLogoImage image;
    ASSERT_TRUE(LoadPdfLogo(path, image)) << c.name;
    ASSERT_EQ(image.pixels.size(), 6u) << c.name;
    std::array<std::uint8_t, 6> got{};
    std::memcpy(got.data(), image.pixels.data(), 6);
    EXPECT_EQ(got, c.flattened) << c.name;
  }
}

// The decoded picture costs four bytes a pixel, whatever the file's size: past 16 megapixels the header is enough to
// refuse it. 1-bit files keep even a 20000 x 20000 picture a few kilobytes small.
TEST(ReportLogo, PicturesOver16MegapixelsAreRefusedByTheirHeader) {
  // The limit is on width x height and is inclusive: 4096 x 4096 and 16777216 x 1 are both exactly
  // 16777216 pixels and load, while 4097 x 4096 is one column over. Every accepted case is wider
  // than 600, hence the expected width of 600.
  struct Case {
    std::uint32_t width, height;
    bool loads;
  };
  const Case cases[] = {{4096, 4096, true}, {4097, 4096, false}, {16'777'216, 1, true}, {20000, 20000, false}};
  const std::string folder = testing_support::FreshFolder("logo-megapixels");
  for (const Case& c : cases) {
    testing_support::PngSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.colorType = 0;
    spec.bitDepth = 1;
    const std::string path = folder + "/" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
    ASSERT_TRUE(testing_support::WriteFile(path, testing_support::PngBytes(spec)));
    PdfLogoImage image;
    EXPECT_EQ(LoadPdfLogo(path, image), c.loads) << path;
    EXPECT_EQ(image.width, c.loads ? 600 : 0) << path;
  }

  // A small JPEG whose frame header claims 20000 x 20000.
  const std::string jpeg = folder + "/claims-20000.jpg";
  ASSERT_TRUE(testing_support::WriteJpeg(jpeg, 16, 8, MakePicture(16, 8, Pattern)));
  std::ifstream in(jpeg, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // In the frame header the two marker bytes are followed by a two-byte length and a one-byte
  // precision, so the height starts five bytes in and the width follows right after it.
  const std::size_t frame = bytes.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  bytes.replace(frame + 5, 4, "\x4E\x20\x4E\x20");  // height, width
  PdfLogoImage image;
  EXPECT_FALSE(korvelin::DecodePdfLogo(bytes, image));
}

// Every input here holds no readable PNG or JPEG picture, so LoadPdfLogo must return false and
// reset the image. The image is filled with 1, 1 and three bytes beforehand so that any leftovers
// would show. The inputs include cut PNGs, a bad Huffman table, BMP and GIF files, a missing file,
// a folder, an endless device and an empty path.
TEST(ReportLogo, WhatIsNoPictureLeavesTheImageEmpty) {
  const std::string folder = testing_support::FreshFolder("logo-bad");
  std::ofstream(folder + "/empty.png", std::ios::binary).flush();
  std::ofstream(folder + "/text.png") << "not a picture at all\n";
  std::string pngHead("\x89PNG\r\n\x1a\n", 8);
  std::ofstream(folder + "/cut.png", std::ios::binary) << pngHead << "\0\0\0\rIHDR";
  const std::string whole = testing_support::PngBytes({});
  testing_support::WriteFile(folder + "/cut-pixels.png", whole.substr(0, whole.size() - 20));
  // A text chunk whose header claims 1.7 GB in a file of a hundred bytes: refused without asking for the memory.
  testing_support::PngSpec claims;
  // A PNG chunk begins with its four-byte length, so these first four bytes are the length that
  // the zTXt chunk claims; cutting the file to 60 bytes leaves almost none of that data.
  claims.extra = std::string("\x69\x43\x43\x50zTXt", 8) + "Comment";
  testing_support::WriteFile(folder + "/claims-1.7-gb.png", testing_support::PngBytes(claims).substr(0, 60));
  testing_support::WriteFile(folder + "/huffman.jpg", testing_support::OverfullHuffmanJpeg());
  testing_support::WriteFile(folder + "/only-start.jpg", std::string("\xFF\xD8\xFF", 3));
  // Formats other than PNG and JPEG: a bitmap and a GIF.
  testing_support::WriteFile(folder + "/logo.bmp", "BM" + std::string(52, '\0'));
  testing_support::WriteFile(folder + "/logo.gif", "GIF89a" + std::string(30, '\0'));
  const std::string paths[] = {folder + "/empty.png",
                               folder + "/text.png",
                               folder + "/cut.png",
                               folder + "/cut-pixels.png",
                               folder + "/claims-1.7-gb.png",
                               folder + "/huffman.jpg",
                               folder + "/only-start.jpg",
                               folder + "/logo.bmp",
                               folder + "/logo.gif",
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
