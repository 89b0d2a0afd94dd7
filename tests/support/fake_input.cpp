/*
 * Sends synthetic pointer and key events to an X server through XTEST; Ok holds only when the
 * display opened and has XTEST. Key sends without syncing, while Type, Press, Click and Focus each
 * end with XSync, so the server has handled their events on return.
 */
#include "fake_input.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace testing_support {

FakeInput::FakeInput(const std::string& display) {
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) return;
  int event = 0, error = 0, major = 0, minor = 0;
  ok_ = XTestQueryExtension(display_, &event, &error, &major, &minor) != 0;
}

FakeInput::~FakeInput() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

void FakeInput::Click(unsigned long window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  // Fake motion takes screen coordinates, so the window-relative point is first translated against
  // the root window; screen -1 means the current screen.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void FakeInput::Key(unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  // A key symbol that no key produces gives code 0 and is skipped without any event.
  if (code == 0) return;
  // A key symbol on the key's second level (capitals, punctuation) needs Shift.
  const bool shift = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym;
  const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
  if (shift) XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
}

void FakeInput::Type(std::string_view text) {
  // Printable ASCII characters are their own key symbols.
  for (const char c : text) Key(static_cast<unsigned char>(c));
  XSync(display_, False);
}

void FakeInput::Press(unsigned long keysym) {
  Key(keysym);
  XSync(display_, False);
}

unsigned long FakeInput::FocusWindow() const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

void FakeInput::Focus(unsigned long window) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
}

}  // namespace testing_support
