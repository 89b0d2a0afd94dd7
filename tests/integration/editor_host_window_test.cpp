// The editor of each deliverable in the host tool's window on an X server with a window manager (openbox), used with
// the real mouse and keyboard (XTEST): every kind of text entry takes typed text, also while the host keeps the
// keyboard focus on a window of its own as Ardour does; and a host window wider than the compact view shows the
// panel's background beyond it, not black.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "deliverables.h"
#include "fake_input.h"
#include "window_manager.h"
#include "x11_parent.h"
#include "xvfb_display.h"

namespace integration {
namespace {

using kvhost::X11Parent;

constexpr int kReturnKey = 0xFF0D;  // XK_Return
constexpr std::uint32_t kPanelBackground = 0x111317;

// A rectangle of the editor, in pixels at scale 1.
struct Area {
  int x, y, w, h;
};

// A click that changes what the editor shows: done once the area has been drawn anew.
struct Step {
  int x, y;
  Area changes;
};

// One kind of text entry: the clicks that lead to it, then the click that opens it.
struct EntryKind {
  const char* name;
  std::vector<Step> path;
  int x, y;
};

const std::vector<EntryKind>& EntryKinds() {
  // Tab clicks lie where the tab is both before the overlay's first frame and after it (its labels measured).
  static const std::vector<EntryKind> kinds = {
      {"project name", {}, 650, 135},
      {"person", {{700, 335, {690, 86, 96, 26}}, {300, 99, {200, 150, 200, 30}}}, 300, 165},
      {"comment", {{200, 99, {476, 146, 266, 26}}}, 600, 159},
      {"song title", {{375, 99, {75, 235, 322, 24}}}, 200, 247},
  };
  return kinds;
}

class EditorHostWindowTest : public DeliverableTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs it)";
    setenv("DISPLAY", display_.Name().c_str(), 1);
    wm_ = std::make_unique<testing_support::WindowManager>(display_.Name());
    ASSERT_TRUE(wm_->Running()) << "openbox did not start (scripts/install-deps.sh installs it)";
    input_ = std::make_unique<testing_support::FakeInput>(display_.Name());
    ASSERT_TRUE(input_->Ok()) << "no XTEST on the server";
    x_ = xcb_connect(display_.Name().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(x_), 0);
    // English texts, so that the tabs lie where the clicks expect them; a settings folder of the test's own.
    configBefore_ = std::getenv("XDG_CONFIG_HOME") != nullptr ? std::getenv("XDG_CONFIG_HOME") : "";
    config_ = ::testing::TempDir() + "korvelin-host-window-" + std::to_string(getpid());
    const std::filesystem::path folder = std::filesystem::path(config_) / "Tarvesk Audio" / "QV Korvelin Free";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "language.txt") << "en\n";
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }

  void TearDown() override {
    if (parent_ != nullptr) loop_.RemoveFd(parent_->Fd());
    parent_.reset();
    if (x_ != nullptr) xcb_disconnect(x_);
    input_.reset();
    wm_.reset();
    setenv("XDG_CONFIG_HOME", configBefore_.c_str(), 1);
    std::filesystem::remove_all(config_);
    unsetenv("DISPLAY");
  }

  // Runs the host's loop until `done`, or fails after a deadline.
  bool Until(const std::function<bool()>& done, int milliseconds = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      RunLoop(10);
    }
    return true;
  }

  // Opens the editor in a host window of the given kind and waits until it is shown with the keyboard on the host.
  void OpenEditor(kvhost::Instance& instance, X11Parent::FocusMode focus) {
    parent_ = std::make_unique<X11Parent>(840, 468, "Host window", focus);
    ASSERT_TRUE(parent_->Ok());
    loop_.AddFd(parent_->Fd(), kvhost::MainLoop::kRead, [this](int, std::uint32_t) { parent_->ProcessEvents(); });
    int width = 0;
    int height = 0;
    std::string error;
    ASSERT_TRUE(instance.OpenEditor(parent_->Id(), [this](int w, int h) { parent_->Resize(w, h); }, &width, &height,
                                    &error))
        << error;
    ASSERT_TRUE(Until([&] { return Viewable(parent_->Child()) && HostHasKeyboard(); }));
  }

  bool Viewable(unsigned long window) const {
    if (window == 0) return false;
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, static_cast<xcb_window_t>(window)), nullptr);
    const bool viewable = a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return viewable;
  }
  bool HostHasKeyboard() const {
    const unsigned long focus = input_->FocusWindow();
    return focus != 0 && focus != parent_->Child() &&
           (focus == parent_->Id() || focus == parent_->FocusWindow());
  }
  bool EditorHasKeyboard() const { return input_->FocusWindow() == parent_->Child(); }

  // The editor's pixels in an area (0xRRGGBB each); empty while the area is not on screen.
  std::vector<std::uint32_t> Pixels(const Area& a) const {
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        x_,
        xcb_get_image(x_, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_drawable_t>(parent_->Child()),
                      static_cast<std::int16_t>(a.x), static_cast<std::int16_t>(a.y), static_cast<std::uint16_t>(a.w),
                      static_cast<std::uint16_t>(a.h), ~0u),
        nullptr);
    std::vector<std::uint32_t> pixels;
    if (image != nullptr && xcb_get_image_data_length(image) >= a.w * a.h * 4) {
      const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
      for (int i = 0; i < a.w * a.h; ++i) pixels.push_back(data[i] & 0xFFFFFFu);
    }
    std::free(image);
    return pixels;
  }

  // Clicks and waits until what the click shows is drawn.
  void Take(const Step& step) {
    const std::vector<std::uint32_t> before = Pixels(step.changes);
    input_->Click(parent_->Child(), step.x, step.y);
    ASSERT_TRUE(Until([&] { return Pixels(step.changes) != before; }))
        << "nothing changed after the click at " << step.x << ", " << step.y;
  }

  // Opens an entry of this kind, types into it with the keyboard and confirms it with Enter.
  void TypeInto(const EntryKind& kind, const std::string& text) {
    SCOPED_TRACE(kind.name);
    for (const Step& step : kind.path) ASSERT_NO_FATAL_FAILURE(Take(step));
    input_->Click(parent_->Child(), kind.x, kind.y);
    ASSERT_TRUE(Until([&] { return EditorHasKeyboard(); })) << "the entry never took the keyboard";
    input_->Type(text);
    input_->Press(kReturnKey);
    // Enter closes the entry, which hands the keyboard back to the host.
    ASSERT_TRUE(Until([&] { return HostHasKeyboard(); })) << "the keyboard was not handed back";
  }

  // A plug-in with a work-log entry and a linked album table, whose project name may be typed.
  std::unique_ptr<kvhost::Instance> PluginWithAnEntryAndAnAlbum() {
    auto instance = Create();
    Activate(*instance);
    StateSpec spec;
    spec.nameLocked = false;
    spec.customName = false;
    spec.workLog =
        "KORVELIN-LOG\t1\nE\tknown-1\tKnown Person\t1700000000.000\t1700003600.000\t0\t1700003600.000\tmixing\n";
    spec.album = "ALBUMLINK 1\n/tmp/Album.tsv\nsong-1\nFirst Title\nKORVELIN-ALBUM 1\n";
    kvhost::StateBlob blob;
    blob.component = MakeState(spec);
    std::string error;
    EXPECT_TRUE(instance->LoadState(blob, &error)) << error;
    return instance;
  }

  void EveryEntryTakesTypedText(X11Parent::FocusMode focus) {
    Load();
    auto instance = PluginWithAnEntryAndAnAlbum();
    ASSERT_NO_FATAL_FAILURE(OpenEditor(*instance, focus));
    for (const EntryKind& kind : EntryKinds()) ASSERT_NO_FATAL_FAILURE(TypeInto(kind, "Night Drive"));
    instance->CloseEditor();

    const StateView saved = SavedState(*instance);
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.projectName, "Night Drive");
    EXPECT_EQ(saved.customName, 1);
    EXPECT_EQ(saved.personName, "Night Drive");
    EXPECT_NE(saved.workLog.find("\tknown-1\t"), std::string::npos);
    EXPECT_NE(saved.workLog.find("\tNight Drive\n"), std::string::npos) << saved.workLog;
    std::istringstream album(saved.album);
    std::vector<std::string> lines;
    for (std::string line; std::getline(album, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 4u) << saved.album;
    EXPECT_EQ(lines[3], "Night Drive") << "the song title";
  }

  testing_support::XvfbDisplay display_;
  std::unique_ptr<testing_support::WindowManager> wm_;
  std::unique_ptr<testing_support::FakeInput> input_;
  xcb_connection_t* x_ = nullptr;
  std::unique_ptr<X11Parent> parent_;
  std::string config_;
  std::string configBefore_;
};

TEST_P(EditorHostWindowTest, EveryEntryTakesTypedText) {
  EveryEntryTakesTypedText(X11Parent::FocusMode::kPlain);
}

TEST_P(EditorHostWindowTest, EveryEntryTakesTypedTextWhileTheHostKeepsTheFocus) {
  EveryEntryTakesTypedText(X11Parent::FocusMode::kKeepsFocus);
}

// A plug-in window cannot be narrower than its toolbar: the host makes the compact view's window 392 pixels wide.
TEST_P(EditorHostWindowTest, AWindowWiderThanTheCompactViewShowsThePanelsBackgroundBeyondIt) {
  Load();
  auto instance = Create();
  Activate(*instance);
  ASSERT_NO_FATAL_FAILURE(OpenEditor(*instance, X11Parent::FocusMode::kPlain));
  input_->Click(parent_->Child(), 778, 55);  // the compact-view switch
  ASSERT_TRUE(Until([&] { return parent_->Width() == 330 && parent_->Height() == 96; }));

  // As a GTK socket does, the host gives the editor's window its own allocation.
  parent_->Resize(392, 96);
  const std::uint32_t size[] = {392, 96};
  xcb_configure_window(x_, static_cast<xcb_window_t>(parent_->Child()),
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  xcb_flush(x_);
  // The strip right of the panel shows the panel's background; the panel is drawn where it was (its card, not the
  // background, behind the clock).
  const Area beyond{331, 0, 61, 96};
  const Area card{20, 20, 1, 1};
  auto shown = [&] {
    const std::vector<std::uint32_t> strip = Pixels(beyond);
    return !strip.empty() && strip == std::vector<std::uint32_t>(strip.size(), kPanelBackground) &&
           Pixels(card) != std::vector<std::uint32_t>{kPanelBackground};
  };
  ASSERT_TRUE(Until(shown)) << "right of the panel: " << std::hex << Pixels({360, 48, 1, 1}).front();
  // A click beyond the panel does nothing; the full-view switch still works.
  input_->Click(parent_->Child(), 360, 25);
  input_->Click(parent_->Child(), 305, 25);
  ASSERT_TRUE(Until([&] { return parent_->Width() == 840; }));
  instance->CloseEditor();
}

INSTANTIATE_TEST_SUITE_P(Formats, EditorHostWindowTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()),
                         DeliverableName);

}  // namespace
}  // namespace integration
