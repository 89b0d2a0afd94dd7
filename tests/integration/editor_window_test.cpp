// The editor in a host's window: each deliverable's editor opens through the real ABI (VST3 IPlugView on
// "X11EmbedWindowID", CLAP "clap.gui" on "x11") as a child of an X11 window of the host, draws, takes a click on
// the start/stop button and closes again. With the host's run loop (IRunLoop / timer-support and posix-fd-support)
// and without one (the wrapper's own idle thread then drives the window).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "deliverables.h"
#include "window_pixels.h"
#include "x11_parent.h"
#include "xvfb_display.h"

namespace integration {
namespace {

// The centre of the start/stop button's face, in pixels at scale 1.
constexpr int kStartStopX = 48 + 523 / 2;
constexpr int kStartStopY = 287 + 94 / 2;
// The view switches: to the compact view in the full view, back in the compact view.
constexpr int kCompactSwitchX = 764 + 14;
constexpr int kCompactSwitchY = 41 + 14;
constexpr int kFullSwitchX = 294 + 11;
constexpr int kFullSwitchY = 14 + 11;

class EditorWindowTest : public DeliverableTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs it)";
    setenv("DISPLAY", display_.Name().c_str(), 1);
  }
  void TearDown() override { unsetenv("DISPLAY"); }

  // KV_KEEP_EDITOR_SHOTS=folder keeps screenshots of the editor's states there, to look at.
  void KeepShot(const kvhost::X11Parent& parent, const std::string& name) const {
    const char* folder = std::getenv("KV_KEEP_EDITOR_SHOTS");
    if (folder == nullptr) return;
    std::string error;
    parent.Screenshot(std::string(folder) + "/" + name + "_" + GetParam().label + ".png", &error);
  }

  static double TimerRunning(kvhost::Instance& instance) { return instance.Params()[kTimerRunning].value; }

  // The value the start/stop button shows in the host's window: 1 for its running face (cyan "STOP TIMER"), 0 for
  // its paused face (amber "START TIMER"), -1 when it cannot be seen. Hover and press change neither colour.
  static double ButtonShows(const kvhost::X11Parent& parent) {
    const kvhost::X11Parent::Image image = parent.Capture();
    if (image.width < 48 + 523 || image.height < 287 + 94) return -1;
    int cyan = 0;
    int amber = 0;
    for (int y = 287; y < 287 + 94; ++y) {
      for (int x = 48; x < 48 + 523; ++x) {
        const std::uint32_t p = image.pixels[static_cast<std::size_t>(y * image.width + x)];
        const int r = static_cast<int>((p >> 16) & 0xFF), b = static_cast<int>(p & 0xFF);
        if (std::max(r, b) < 150) continue;  // the bright label and icon only
        (b > r ? cyan : amber) += 1;
      }
    }
    if (cyan + amber < 200) return -1;
    return cyan > amber ? 1.0 : 0.0;
  }

  // Opens the editor, checks what it shows and that clicks on start/stop reach the plug-in, closes it.
  void ClickThroughEditor(bool offerRunLoop) {
    Load(Options(offerRunLoop));
    auto instance = Create();
    ASSERT_NE(instance, nullptr);
    Activate(*instance);
    kvhost::X11Parent parent(320, 200, "Host window");
    ASSERT_TRUE(parent.Ok());
    int width = 0;
    int height = 0;
    std::string error;
    if (!instance->OpenEditor(parent.Id(), [&parent](int w, int h) { parent.Resize(w, h); }, &width, &height,
                              &error)) {
      // A deliverable built without the editor's layout offers none, and says so through the ABI.
      EXPECT_TRUE(error == "the plug-in has no editor view" || error == "gui.create failed") << error;
      return;
    }
    EXPECT_EQ(width, 840);
    EXPECT_EQ(height, 468);
    parent.Resize(width, height);
    EXPECT_TRUE(RunLoopUntil([&] { return parent.Child() != 0 && Drawn(parent); }));

    const std::string shot = ::testing::TempDir() + "editor_window_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(parent.Screenshot(shot, &error)) << error;
    // A drawn editor, not an empty black window (which compresses to a few hundred bytes).
    EXPECT_GT(std::filesystem::file_size(shot), 20000u);
    std::filesystem::remove(shot);

    const double before = TimerRunning(*instance);
    ASSERT_TRUE(parent.Click(kStartStopX, kStartStopY));
    EXPECT_TRUE(RunLoopUntil([&] { return TimerRunning(*instance) != before; }));
    KeepShot(parent, "running");
    ASSERT_TRUE(parent.Click(kStartStopX, kStartStopY));
    EXPECT_TRUE(RunLoopUntil([&] { return TimerRunning(*instance) == before; }));

    // The compact-view switch shrinks the editor; the host's window follows, and the full-view switch restores it.
    ASSERT_TRUE(parent.Click(kCompactSwitchX, kCompactSwitchY));
    EXPECT_TRUE(RunLoopUntil([&] { return parent.Width() == 330 && parent.Height() == 96; }))
        << parent.Width() << " x " << parent.Height();
    KeepShot(parent, "compact");
    ASSERT_TRUE(parent.Click(kFullSwitchX, kFullSwitchY));
    EXPECT_TRUE(RunLoopUntil([&] { return parent.Width() == 840 && parent.Height() == 468; }))
        << parent.Width() << " x " << parent.Height();

    instance->CloseEditor();
    EXPECT_TRUE(RunLoopUntil([&] { return parent.Child() == 0; }));
    // A second opening works as the first did.
    ASSERT_TRUE(instance->OpenEditor(parent.Id(), nullptr, &width, &height, &error)) << error;
    EXPECT_TRUE(RunLoopUntil([&] { return parent.Child() != 0; }));
    instance->CloseEditor();
  }

  // The host's record of the plug-in's edits: gestures begun and ended, the last parameter and value.
  kvhost::HostCallbackCounts Counts() const { return module_->Counts(); }

  // One 32-bit stereo block, so that the host's pending values and the plug-in's pending edits travel.
  static void ProcessOneBlock(kvhost::Instance& instance) {
    std::vector<float> l(64, 0.0f), r(64, 0.0f);
    const float* in[] = {l.data(), r.data()};
    float* out[] = {l.data(), r.data()};
    ASSERT_TRUE(instance.Process(in, out, 64));
  }

  // A click on start/stop reaches the host as one whole edit of the timer-running parameter, to `expected`.
  void ClickAndExpectEdit(kvhost::X11Parent& parent, kvhost::Instance& instance, double expected, bool processing) {
    const kvhost::HostCallbackCounts before = Counts();
    ASSERT_TRUE(parent.Click(kStartStopX, kStartStopY));
    EXPECT_TRUE(RunLoopUntil([&] { return TimerRunning(instance) == expected; }));
    // While the host processes, the edit leaves with the next block; otherwise through the flush the plug-in asks
    // for (CLAP) or at once (VST3).
    if (processing) ProcessOneBlock(instance);
    EXPECT_TRUE(RunLoopUntil([&] { return Counts().gesturesEnded > before.gesturesEnded; }));
    const kvhost::HostCallbackCounts after = Counts();
    EXPECT_EQ(after.gesturesBegun, before.gesturesBegun + 1);
    EXPECT_EQ(after.gesturesEnded, before.gesturesEnded + 1);
    EXPECT_EQ(after.paramEdits, before.paramEdits + 1);
    EXPECT_EQ(after.lastEditedParam, kTimerRunning);
    EXPECT_EQ(after.lastEditedValue, expected);
    EXPECT_EQ(TimerRunning(instance), expected);
  }

  // The editor's edits reach the host; the host's values reach the editor's control, so that the next click
  // toggles from the host's value (a control left behind would toggle from its own, stale one).
  void EditsBothWays(bool offerRunLoop) {
    Load(Options(offerRunLoop));
    auto instance = Create();
    ASSERT_NE(instance, nullptr);
    Activate(*instance);
    kvhost::X11Parent parent(840, 468, "Host window");
    ASSERT_TRUE(parent.Ok());
    std::string error;
    int width = 0;
    int height = 0;
    if (!instance->OpenEditor(parent.Id(), [&parent](int w, int h) { parent.Resize(w, h); }, &width, &height,
                              &error)) {
      EXPECT_TRUE(error == "the plug-in has no editor view" || error == "gui.create failed") << error;
      return;
    }
    ASSERT_TRUE(RunLoopUntil([&] { return Drawn(parent); }));
    ASSERT_EQ(TimerRunning(*instance), 0.0);
    // Each wait below ends when the editor's button shows the value: the next click toggles from what it shows.
    EXPECT_TRUE(RunLoopUntil([&] { return ButtonShows(parent) == 0.0; }));
    ClickAndExpectEdit(parent, *instance, 1.0, false);
    EXPECT_TRUE(RunLoopUntil([&] { return ButtonShows(parent) == 1.0; }));

    // The host's main thread sets the value (VST3 setParamNormalized, CLAP params.flush).
    SetValue(*instance, kTimerRunning, 0.0);
    EXPECT_TRUE(RunLoopUntil([&] { return ButtonShows(parent) == 0.0; }));
    ClickAndExpectEdit(parent, *instance, 1.0, false);
    EXPECT_TRUE(RunLoopUntil([&] { return ButtonShows(parent) == 1.0; }));

    // The value arrives in a block of audio; the editor catches up on its next tick.
    std::string setError;
    ASSERT_TRUE(instance->SetParam(kTimerRunning, 0.0, kvhost::ValueKind::kPlain, &setError)) << setError;
    ProcessOneBlock(*instance);
    EXPECT_EQ(TimerRunning(*instance), 0.0);
    EXPECT_TRUE(RunLoopUntil([&] { return ButtonShows(parent) == 0.0; }));
    ClickAndExpectEdit(parent, *instance, 1.0, true);
    instance->CloseEditor();
  }

  testing_support::XvfbDisplay display_;
};

TEST_P(EditorWindowTest, EditsReachTheHostAndHostValuesTheEditorOnTheHostRunLoop) {
  EditsBothWays(true);
}

TEST_P(EditorWindowTest, EditsReachTheHostAndHostValuesTheEditorOnTheWrapperIdleThread) {
  EditsBothWays(false);
}

TEST_P(EditorWindowTest, DrawsAndTakesClicksOnTheHostRunLoop) {
  ClickThroughEditor(true);
}

TEST_P(EditorWindowTest, DrawsAndTakesClicksOnTheWrapperIdleThread) {
  ClickThroughEditor(false);
}

INSTANTIATE_TEST_SUITE_P(Formats, EditorWindowTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()),
                         DeliverableName);

}  // namespace
}  // namespace integration
