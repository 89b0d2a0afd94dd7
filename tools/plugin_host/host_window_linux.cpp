// The tool's window on Linux: an X11Parent whose connection the main loop watches.
#include "host_window.h"
#include "x11_parent.h"

namespace kvhost {

namespace {

class X11HostWindow final : public HostWindow {
 public:
  X11HostWindow(MainLoop& loop, int width, int height, const std::string& title, bool keepsFocus)
      : loop_(loop),
        parent_(width, height, title, keepsFocus ? X11Parent::FocusMode::kKeepsFocus : X11Parent::FocusMode::kPlain) {
    // Registers the X connection's descriptor only when the display opened, so the loop calls
    // ProcessEvents whenever the connection has data to read; the callback captures `this`.
    if (parent_.Ok()) loop_.AddFd(parent_.Fd(), MainLoop::kRead, [this](int, std::uint32_t) { parent_.ProcessEvents(); });
  }
  ~X11HostWindow() override {
    // Runs before parent_ is destroyed, so the loop drops the callback that captures `this` while
    // the connection is still open; an X11HostWindow that failed Ok never registered anything to
    // remove.
    if (parent_.Ok()) loop_.RemoveFd(parent_.Fd());
  }
  X11HostWindow(const X11HostWindow&) = delete;
  X11HostWindow& operator=(const X11HostWindow&) = delete;

  bool Ok() const { return parent_.Ok(); }
  NativeWindow Id() const override { return parent_.Id(); }
  void Resize(int width, int height) override { parent_.Resize(width, height); }
  int Width() const override { return parent_.Width(); }
  int Height() const override { return parent_.Height(); }
  bool Screenshot(const std::string& path, std::string* error) const override {
    return parent_.Screenshot(path, error);
  }
  // Always false here, so on Linux the editor's time never ends early from the window.
  bool CloseRequested() const override { return false; }

 private:
  MainLoop& loop_;
  X11Parent parent_;
};

}  // namespace

std::unique_ptr<HostWindow> HostWindow::Open(MainLoop& loop, int width, int height, const std::string& title,
                                             bool keepsFocus, std::string* error) {
  auto window = std::make_unique<X11HostWindow>(loop, width, height, title, keepsFocus);
  // Ok is false when no X display could be opened; the partly made window is destroyed on return,
  // and no descriptor was registered.
  if (!window->Ok()) {
    *error = "no X display to open the editor on (DISPLAY)";
    return nullptr;
  }
  return window;
}

}  // namespace kvhost
