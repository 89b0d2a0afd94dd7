#pragma once
// Real input events for a test's X server (the XTEST extension): the pointer moves and the button and keys are
// pressed as a user's would be, so they pass through the window manager and the focus rules exactly as in a desktop.
// Each call returns once the server has processed its events. [main-thread] of the test.

#include <string>
#include <string_view>

struct _XDisplay;

namespace testing_support {

class FakeInput {
 public:
  explicit FakeInput(const std::string& display);
  ~FakeInput();
  FakeInput(const FakeInput&) = delete;
  FakeInput& operator=(const FakeInput&) = delete;

  // False when the display cannot be opened or has no XTEST.
  bool Ok() const { return ok_; }
  // Moves the pointer to (x, y) of `window` (pixels) and clicks the left button there.
  void Click(unsigned long window, int x, int y);
  // Types printable ASCII text key by key, with Shift where a character needs it.
  void Type(std::string_view text);
  // Presses and releases the key of a key symbol (XK_Return, XK_Escape ...).
  void Press(unsigned long keysym);
  // The window that has the keyboard focus now (0 for None, 1 for PointerRoot).
  unsigned long FocusWindow() const;
  // Gives the keyboard focus to a window, as another application taking it would.
  void Focus(unsigned long window);

 private:
  void Key(unsigned long keysym);
  _XDisplay* display_ = nullptr;
  bool ok_ = false;
};

}  // namespace testing_support
