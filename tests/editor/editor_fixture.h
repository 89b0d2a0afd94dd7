#pragma once
// A drawing context with the editor's fonts, for measuring and rendering in tests.

#include <gtest/gtest.h>

#include "resources/fonts.h"
#include "vg/context.h"
#include "vg/image.h"

namespace editor_test {

class EditorFonts : public ::testing::Test {
 protected:
  EditorFonts() {
    for (const auto& font : resources::EditorFonts()) vg.CreateFontMem(font.name, font.bytes);
  }
  vg::Context vg;
};

// Whether two colours differ by at most `tol` on each channel.
inline ::testing::AssertionResult Near(vg::Pixel p, int r, int g, int b, int tol = 2) {
  auto off = [tol](int a, int e) { return a - e > tol || e - a > tol; };
  if (off(p.r, r) || off(p.g, g) || off(p.b, b)) {
    return ::testing::AssertionFailure() << "pixel " << int{p.r} << "," << int{p.g} << "," << int{p.b} << ","
                                         << int{p.a} << " expected " << r << "," << g << "," << b;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace editor_test
