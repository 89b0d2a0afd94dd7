// The editor's X11 window on a real X server, embedded in the host tool's window: with no window manager, under
// openbox, and under openbox with a host that keeps the keyboard focus on a focus window of its own (as Ardour's GTK
// windows do). A text entry opened by a click keeps the keyboard until Enter, Escape, a click elsewhere or a real loss
// of the focus, and hands it back; a host's window larger than the editor shows the editor's background beyond it.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fake_input.h"
#include "fw/graphics.h"
#include "fw/x11_window.h"
#include "window_manager.h"
#include "x11_parent.h"
#include "xvfb_display.h"

// Xlib's macros (None, Bool, Status ...) last, after every header that uses those words.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace integration {
namespace {

using kvhost::X11Parent;

constexpr unsigned long kBackground = 0x112233;  // the editor's background colour, as the X server stores it
constexpr unsigned long kFieldColour = 0xC83C3C;

// A field that opens an empty text entry over itself when pressed, and keeps what the entry hands back.
class Field : public fw::Control {
 public:
  explicit Field(const fw::Rect& r) : fw::Control(r) {}
  void OnMouseDown(float, float, const fw::MouseMod&) override {
    GetUI()->CreateTextEntry(*this, GetTextStyle(), GetRECT(), "", 0);
  }
  void OnTextEntryCompletion(const char* text, int) override { completed = text; }
  void Draw(vg::Context& vg) override {
    vg.BeginPath();
    vg.Rect(GetRECT().l, GetRECT().t, GetRECT().W(), GetRECT().H());
    vg.FillColor(vg::Rgb(0xC8, 0x3C, 0x3C));
    vg.Fill();
  }
  std::optional<std::string> completed;
};

// A control under everything that counts the presses it gets; its rect reaches past the editor's right edge.
class Backdrop : public fw::Control {
 public:
  explicit Backdrop(const fw::Rect& r) : fw::Control(r) {}
  void OnMouseDown(float, float, const fw::MouseMod&) override { ++presses; }
  int presses = 0;
};

struct HostMode {
  const char* name;
  bool windowManager;
  X11Parent::FocusMode focus;
};

std::string ModeName(const ::testing::TestParamInfo<HostMode>& info) {
  return info.param.name;
}

class X11WindowTest : public ::testing::TestWithParam<HostMode> {
 protected:
  X11WindowTest() : ui_(330, 96) {}

  void SetUp() override {
    ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs it)";
    setenv("DISPLAY", display_.Name().c_str(), 1);
    if (GetParam().windowManager) {
      wm_ = std::make_unique<testing_support::WindowManager>(display_.Name());
      ASSERT_TRUE(wm_->Running()) << "openbox did not start (scripts/install-deps.sh installs it)";
    }
    x_ = XOpenDisplay(display_.Name().c_str());
    ASSERT_NE(x_, nullptr);
    input_ = std::make_unique<testing_support::FakeInput>(display_.Name());
    ASSERT_TRUE(input_->Ok()) << "no XTEST on the server";

    ui_.SetBackgroundColor(vg::Rgb(0x11, 0x22, 0x33));
    backdrop_ = static_cast<Backdrop*>(ui_.AttachControl(std::make_unique<Backdrop>(fw::Rect{0, 0, 400, 96})));
    field_ = static_cast<Field*>(ui_.AttachControl(std::make_unique<Field>(fw::Rect{10, 10, 200, 40})));
    parent_ = std::make_unique<X11Parent>(330, 96, "Host window", GetParam().focus);
    ASSERT_TRUE(parent_->Ok());
    ASSERT_TRUE(Until([&] { return Viewable(parent_->Id()); })) << "the host's window was never shown " << MapState(parent_->Id()) << " " << display_.Name();
    window_ = fw::X11Window::Open(ui_, parent_->Id(), [this](int w, int h) {
      ++hostResizes_;
      parent_->Resize(w, h);
    });
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(Until([&] { return Viewable(window_->Id()) && HostHasKeyboard(); }))
        << "focus " << std::hex << input_->FocusWindow() << " parent " << parent_->Id() << " focus window "
        << parent_->FocusWindow() << " editor " << window_->Id();
  }

  void TearDown() override {
    window_.reset();
    parent_.reset();
    input_.reset();
    if (x_ != nullptr) XCloseDisplay(x_);
    wm_.reset();
    unsetenv("DISPLAY");
  }

  // Runs the editor's window and the host's events until `done`, or fails after a deadline.
  bool Until(const std::function<bool()>& done, int milliseconds = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      if (window_ != nullptr) window_->Tick();
      parent_->ProcessEvents();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd fds[2] = {{parent_->Fd(), POLLIN, 0}, {window_ != nullptr ? window_->Fd() : -1, POLLIN, 0}};
      poll(fds, 2, 10);
    }
  }

  int MapState(unsigned long window) const {
    XWindowAttributes attributes;
    return XGetWindowAttributes(x_, window, &attributes) != 0 ? attributes.map_state : -1;
  }
  bool Viewable(unsigned long window) const {
    XWindowAttributes attributes;
    return XGetWindowAttributes(x_, window, &attributes) != 0 && attributes.map_state == IsViewable;
  }
  // The keyboard is where the host keeps it: its window, its focus window, or the pointer's window (no manager).
  bool HostHasKeyboard() const {
    const unsigned long focus = input_->FocusWindow();
    if (!GetParam().windowManager) return focus == PointerRoot;
    return focus == parent_->Id() || (parent_->FocusWindow() != 0 && focus == parent_->FocusWindow());
  }
  bool EditorHasKeyboard() const { return input_->FocusWindow() == window_->Id(); }

  // The pixel the screen shows at (x, y) of the editor's window; ~0 while that point is not on screen yet (the
  // window's new size not yet in place).
  unsigned long PixelAt(int x, int y) const {
    XSync(x_, False);
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XImage* image = XGetImage(x_, window_->Id(), x, y, 1, 1, AllPlanes, ZPixmap);
    XSync(x_, False);
    XSetErrorHandler(previous);
    if (image == nullptr) return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return pixel;
  }
  int WindowWidth() const {
    XWindowAttributes attributes;
    return XGetWindowAttributes(x_, window_->Id(), &attributes) != 0 ? attributes.width : 0;
  }

  // Clicks the field and waits until its entry holds the keyboard. Each click lands elsewhere on the field, so that
  // two in a row never make a double click.
  void OpenEntry() {
    field_->completed.reset();
    clickX_ += 20;
    input_->Click(window_->Id(), clickX_, 25);
    ASSERT_TRUE(Until([&] { return ui_.GetTextEntry() != nullptr && EditorHasKeyboard(); }))
        << "the entry never opened with the keyboard";
  }

  testing_support::XvfbDisplay display_;
  std::unique_ptr<testing_support::WindowManager> wm_;
  Display* x_ = nullptr;
  std::unique_ptr<testing_support::FakeInput> input_;
  fw::Graphics ui_;
  Backdrop* backdrop_ = nullptr;
  Field* field_ = nullptr;
  std::unique_ptr<X11Parent> parent_;
  std::unique_ptr<fw::X11Window> window_;
  int hostResizes_ = 0;
  int clickX_ = 20;
};

TEST_P(X11WindowTest, AnEntryOpenedByAClickKeepsTheKeyboardUntilEnterThenHandsItBack) {
  OpenEntry();
  input_->Type("Night Drive");
  // The entry is still open once the click's focus changes are over and every key has arrived.
  ASSERT_TRUE(Until([&] { return ui_.GetTextEntry() != nullptr && ui_.GetTextEntry()->Text() == "Night Drive"; }))
      << "typed so far: \"" << (ui_.GetTextEntry() != nullptr ? ui_.GetTextEntry()->Text() : "(closed)") << "\"";
  input_->Press(XK_Return);
  ASSERT_TRUE(Until([&] { return field_->completed.has_value(); }));
  EXPECT_EQ(*field_->completed, "Night Drive");
  EXPECT_TRUE(Until([&] { return HostHasKeyboard(); })) << "the keyboard was not handed back";
}

TEST_P(X11WindowTest, EscapeAClickElsewhereAndARealFocusLossCloseTheEntry) {
  OpenEntry();
  input_->Type("Gone");
  input_->Press(XK_Escape);
  ASSERT_TRUE(Until([&] { return ui_.GetTextEntry() == nullptr; }));
  EXPECT_FALSE(field_->completed.has_value());
  EXPECT_TRUE(Until([&] { return HostHasKeyboard(); })) << std::hex << input_->FocusWindow();

  OpenEntry();
  input_->Type("Kept");
  input_->Click(window_->Id(), 300, 70);  // elsewhere in the editor
  ASSERT_TRUE(Until([&] { return field_->completed.has_value(); }));
  EXPECT_EQ(*field_->completed, "Kept");
  EXPECT_TRUE(Until([&] { return HostHasKeyboard(); }));

  // Another application takes the keyboard: the entry keeps what was typed and does not take it back.
  const Window other = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 400, 300, 100, 100, 0, 0, 0);
  XMapWindow(x_, other);
  XSync(x_, False);
  ASSERT_TRUE(Until([&] { return Viewable(other); }));
  OpenEntry();
  input_->Type("Also kept");
  ASSERT_TRUE(Until([&] { return ui_.GetTextEntry() != nullptr && ui_.GetTextEntry()->Text() == "Also kept"; }));
  input_->Focus(other);
  ASSERT_TRUE(Until([&] { return field_->completed.has_value(); }));
  EXPECT_EQ(*field_->completed, "Also kept");
  EXPECT_EQ(input_->FocusWindow(), other);
}

TEST_P(X11WindowTest, AHostsLargerWindowShowsTheEditorsBackgroundBeyondItAndTakesNoClicksThere) {
  ASSERT_TRUE(Until([&] { return PixelAt(100, 25) == kFieldColour; }));
  const int resizesBefore = hostResizes_;

  // The host resizes the editor's window itself, as a GTK socket does to fit its own allocation: a plug-in window
  // cannot be narrower than its toolbar.
  parent_->Resize(392, 96);
  XResizeWindow(x_, window_->Id(), 392, 96);
  XSync(x_, False);
  ASSERT_TRUE(Until([&] { return PixelAt(360, 48) == kBackground; }))
      << std::hex << PixelAt(360, 48) << " width " << std::dec << WindowWidth();
  EXPECT_EQ(PixelAt(391, 95), kBackground);
  EXPECT_EQ(PixelAt(100, 25), kFieldColour) << "the editor stays at the top left at its own size";
  EXPECT_EQ(PixelAt(329, 48), kBackground);

  // A VST3 host's onSize gives the window a size the same way; the window neither fights it nor asks again.
  parent_->Resize(400, 120);
  window_->SetHostSize(400, 120);
  ASSERT_TRUE(Until([&] { return PixelAt(395, 115) == kBackground; }));
  EXPECT_EQ(WindowWidth(), 400);
  EXPECT_EQ(hostResizes_, resizesBefore);

  // Beyond the editor nothing takes a click, though a control's rect reaches there.
  input_->Click(window_->Id(), 360, 48);
  input_->Click(window_->Id(), 300, 70);
  ASSERT_TRUE(Until([&] { return backdrop_->presses > 0; }));
  EXPECT_EQ(backdrop_->presses, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, X11WindowTest,
    ::testing::Values(HostMode{"NoWindowManager", false, X11Parent::FocusMode::kPlain},
                      HostMode{"Openbox", true, X11Parent::FocusMode::kPlain},
                      HostMode{"OpenboxHostKeepsFocus", true, X11Parent::FocusMode::kKeepsFocus}),
    ModeName);

// Without a window manager the keyboard may be the editor's before a click (a window manager gives it to the host's
// window on the click itself).
using X11WindowWithoutManagerTest = X11WindowTest;

TEST_P(X11WindowWithoutManagerTest, AKeyboardTheEditorHadBeforeTheEntryStaysWithIt) {
  input_->Focus(window_->Id());
  OpenEntry();
  input_->Type("Mine");
  input_->Press(XK_Return);
  ASSERT_TRUE(Until([&] { return field_->completed.has_value(); }));
  EXPECT_EQ(*field_->completed, "Mine");
  EXPECT_TRUE(EditorHasKeyboard()) << "focus " << input_->FocusWindow();
}

INSTANTIATE_TEST_SUITE_P(Hosts, X11WindowWithoutManagerTest,
                         ::testing::Values(HostMode{"NoWindowManager", false, X11Parent::FocusMode::kPlain}), ModeName);

}  // namespace
}  // namespace integration
