#pragma once
// Renders an overlay page at scale 1 onto opaque black, in English and in UTC, and reads back what was drawn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "editor/overlay_pages.h"
#include "language/language_setting.h"
#include "resources/fonts.h"
#include "time_zone.h"
#include "vg/context.h"
#include "vg/image.h"

namespace pages_test {

// Fixes the time zone and the language, which the pages' texts depend on.
inline void UseUtcAndEnglish() {
  testing_support::UseTimeZone("UTC0");
  korvelin::LanguageSetting().store(korvelin::kLanguageEnglish);
}

class PageTest : public ::testing::Test {
 protected:
  PageTest() : image(840, 468) {
    UseUtcAndEnglish();
    for (const auto& font : resources::EditorFonts()) vg.CreateFontMem(font.name, font.bytes);
  }

  void Render(const std::function<void(vg::Context&)>& draw) {
    image.Clear(vg::Rgb(0, 0, 0));
    vg.BeginFrame(image, 840, 468, 1.0f);
    draw(vg);
    vg.EndFrame();
  }

  // The brightest pixel (by channel sum) in the box [x0, x1) x [y0, y1).
  vg::Pixel Brightest(int x0, int y0, int x1, int y1) const {
    vg::Pixel best{};
    int bestSum = -1;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        vg::Pixel p = image.PixelAt(x, y);
        int sum = p.r + p.g + p.b;
        if (sum > bestSum) {
          bestSum = sum;
          best = p;
        }
      }
    }
    return best;
  }

  // The rightmost column in [x0, x1) with a pixel whose channel sum exceeds `floor` in the rows [y0, y1); -1 when
  // none. The default floor tells anything from black; a field's fill needs a higher one.
  int RightmostInk(int x0, int y0, int x1, int y1, int floor = 30) const {
    for (int x = x1 - 1; x >= x0; --x) {
      for (int y = y0; y < y1; ++y) {
        vg::Pixel p = image.PixelAt(x, y);
        if (p.r + p.g + p.b > floor) return x;
      }
    }
    return -1;
  }

  bool HasInk(int x0, int y0, int x1, int y1) const { return RightmostInk(x0, y0, x1, y1) >= 0; }

  vg::Context vg;
  vg::Image image;
};

// The accent colour's cyan against the neutral greys of the texts.
// Anti-aliased edges keep the ratio of the channels, so the test is relative.
inline bool IsAccent(vg::Pixel p) {
  return p.g > 40 && p.g > 2 * p.r + 20 && p.b > 2 * p.r + 20;
}
inline bool IsNeutral(vg::Pixel p) {
  return p.r + p.g + p.b > 90 && p.g < p.r + 20 && p.b < p.r + 20;
}

inline ::testing::AssertionResult Near(vg::Pixel p, int r, int g, int b, int tol = 2) {
  auto off = [tol](int a, int e) { return a - e > tol || e - a > tol; };
  if (off(p.r, r) || off(p.g, g) || off(p.b, b)) {
    return ::testing::AssertionFailure() << "pixel " << int{p.r} << "," << int{p.g} << "," << int{p.b} << " expected "
                                         << r << "," << g << "," << b;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace pages_test
