// A program whose first drawing call makes a font: the fonts' face cache takes a lock of Cairo's before any surface
// or pattern exists. Cairo linked statically on Windows sets its locks up only when it is made ready first; a lock
// that was never set up is held forever, and the editor hung on its first font. Its own program, so that nothing
// has used Cairo before.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "resources/fonts.h"
#include "vg/vg.h"

namespace {

TEST(CairoFirstUse, AFontMadeBeforeAnySurfaceDrawsText) {
  auto done = std::make_shared<std::promise<float>>();
  std::future<float> width = done->get_future();
  std::thread([done] {
    vg::Context ctx;
    for (const resources::EmbeddedFont& font : resources::EditorFonts()) {
      if (ctx.CreateFontMem(font.name, font.bytes) < 0) {
        done->set_value(-1.0f);
        return;
      }
    }
    ctx.BeginFrame(120, 40, 1.0f);
    ctx.FontFaceId(0);
    ctx.FontSize(20);
    const float advance = ctx.Text(4, 30, "Korvelin");
    ctx.EndFrame();
    done->set_value(advance);
  }).detach();
  // A guard against the hang, not a measure of speed: the thread that waits on the lock can never be joined.
  if (width.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    std::fputs("the first font waits forever on a lock of Cairo's\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  EXPECT_GT(width.get(), 0.0f);
}

}  // namespace
