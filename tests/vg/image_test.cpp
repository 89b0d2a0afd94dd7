// Images: sizes are checked, pixels read back with straight alpha, borrowed memory is drawn into, and PNG files are
// written.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "vg_fixture.h"

namespace vg_test {
namespace {

TEST(ImageTest, RefusesBadSizes) {
  EXPECT_THROW(vg::Image(0, 10), std::invalid_argument);
  EXPECT_THROW(vg::Image(10, -1), std::invalid_argument);
  EXPECT_THROW(vg::Image(40000, 10), std::invalid_argument);
  // 64 bytes are enough for a 4 x 4 image with a stride of 16, so on the next line only the stride
  // of 8 causes the throw.
  std::vector<std::uint8_t> memory(64);
  EXPECT_THROW(vg::Image(memory.data(), 4, 4, 8), std::invalid_argument);  // stride below 4 x width
  EXPECT_THROW(vg::Image(nullptr, 4, 4, 16), std::invalid_argument);
  vg::Context ctx;
  vg::Image image(4, 4);
  // A frame needs a positive scale and a positive design size.
  EXPECT_THROW(ctx.BeginFrame(image, 4, 4, 0), std::invalid_argument);
  EXPECT_THROW(ctx.BeginFrame(image, -4, 4, 1), std::invalid_argument);
  // A BeginFrame that throws leaves no frame open.
  EXPECT_FALSE(ctx.InFrame());
}

TEST(ImageTest, PixelsReadBackWithStraightAlpha) {
  vg::Image image(8, 8);
  // A new image reads back as a default Pixel. After Clear, the alpha of 128 comes back straight
  // rather than premultiplied, within 2 for rounding.
  EXPECT_EQ(image.PixelAt(3, 3), vg::Pixel{});
  image.Clear(vg::Rgba(200, 100, 50, 128));
  EXPECT_TRUE(Near(image.PixelAt(3, 3), P(200, 100, 50, 128), 2));
  // Coordinates outside the image give a default Pixel instead of reading past the buffer.
  EXPECT_EQ(image.PixelAt(-1, 0), vg::Pixel{});
  EXPECT_EQ(image.PixelAt(8, 0), vg::Pixel{});
}

TEST(ImageTest, DrawsIntoBorrowedMemory) {
  // 16 x 16 pixels at 4 bytes each, so each row takes 64 bytes, which is the stride passed below.
  std::vector<std::uint8_t> memory(16 * 4 * 16, 0);
  vg::Image image(memory.data(), 16, 16, 64);
  vg::Context ctx;
  // A design size of 8 x 8 at scale 2 spans the whole 16 x 16 buffer.
  ctx.BeginFrame(image, 8, 8, 2);
  ctx.BeginPath();
  ctx.Rect(0, 0, 8, 8);
  ctx.FillColor(vg::Rgb(0, 0, 255));
  ctx.Fill();
  ctx.EndFrame();
  // Blue at full alpha, in Cairo's native-endian ARGB32: bytes B, G, R, A on little-endian machines.
  std::uint32_t pixel = 0;
  // Pixel (5, 5) starts 5 rows of 64 bytes plus 5 pixels of 4 bytes in. Read as one 32-bit value
  // it is 0xAARRGGBB.
  std::memcpy(&pixel, memory.data() + 5 * 64 + 5 * 4, 4);
  EXPECT_EQ(pixel, 0xFF0000FFu);
}

TEST(ImageTest, WritesPng) {
  vg::Image image(6, 4);
  image.Clear(vg::Rgb(10, 20, 30));
  const auto path = std::filesystem::temp_directory_path() / "vg_image_test.png";
  ASSERT_TRUE(image.WritePng(path.string()));
  ASSERT_TRUE(std::filesystem::exists(path));
  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  ASSERT_NE(file, nullptr);
  unsigned char signature[8] = {};
  EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
  std::fclose(file);
  // Bytes 1 to 3 of every PNG file spell "PNG".
  EXPECT_EQ(signature[1], 'P');
  EXPECT_EQ(signature[2], 'N');
  EXPECT_EQ(signature[3], 'G');
  std::filesystem::remove(path);
  // Failing to write reports false rather than throwing.
  EXPECT_FALSE(image.WritePng("/nonexistent-folder/x.png"));
}

}  // namespace
}  // namespace vg_test
