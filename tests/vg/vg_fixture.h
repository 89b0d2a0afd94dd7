#pragma once
// A drawing context with the editor's fonts, drawing into a cleared image, and pixel helpers that tolerate
// antialiasing (tests sample away from edges and compare with a tolerance).

#include <gtest/gtest.h>

#include <cstdlib>

#include "resources/fonts.h"
#include "vg/vg.h"

namespace vg_test {

inline testing::AssertionResult Near(vg::Pixel got, vg::Pixel want, int tolerance = 3) {
  auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a)) {
    return testing::AssertionFailure() << "pixel (" << int{got.r} << ", " << int{got.g} << ", " << int{got.b} << ", "
                                       << int{got.a} << ") is not (" << int{want.r} << ", " << int{want.g} << ", "
                                       << int{want.b} << ", " << int{want.a} << ") within " << tolerance;
  }
  return testing::AssertionSuccess();
}

inline vg::Pixel P(int r, int g, int b, int a = 255) {
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
          static_cast<std::uint8_t>(a)};
}

inline constexpr vg::Pixel kClear{};

class VgTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const resources::EmbeddedFont& font : resources::EditorFonts()) {
      ASSERT_GE(ctx.CreateFontMem(font.name, font.bytes), 0) << font.name;
    }
  }

  // Starts a frame of width x height design units at `scale` into a fresh transparent image.
  vg::Image& Begin(float width, float height, float scale = 1.0f) {
    ctx.BeginFrame(width, height, scale);
    scale_ = scale;
    return *ctx.OwnImage();
  }
  void End() { ctx.EndFrame(); }

  // The pixel under design point (x, y) of the last frame.
  vg::Pixel At(float x, float y) {
    return ctx.OwnImage()->PixelAt(static_cast<int>(x * scale_), static_cast<int>(y * scale_));
  }

  vg::Context ctx;
  float scale_ = 1.0f;
};

}  // namespace vg_test
