// The tool's window on Windows: a Win32Parent; its messages come through the main loop's message pump.
#include "host_window.h"
#include "win32_parent.h"

namespace kvhost {

namespace {

class Win32HostWindow final : public HostWindow {
 public:
  // Holds no MainLoop: the Win32 parent's messages reach it through the loop's message pump, not
  // through a registered descriptor.
  Win32HostWindow(int width, int height, const std::string& title) : parent_(width, height, title) {}

  bool Ok() const { return parent_.Ok(); }
  // The window handle is cast to NativeWindow, the type Instance::OpenEditor takes as the editor's
  // parent.
  NativeWindow Id() const override { return reinterpret_cast<NativeWindow>(parent_.Handle()); }
  void Resize(int width, int height) override { parent_.Resize(width, height); }
  int Width() const override { return parent_.Width(); }
  int Height() const override { return parent_.Height(); }
  bool Screenshot(const std::string& path, std::string* error) const override {
    return parent_.Screenshot(path, error);
  }
  bool CloseRequested() const override { return parent_.CloseRequested(); }

 private:
  Win32Parent parent_;
};

}  // namespace

// The loop and the focus flag are unused here: keeping focus is an X11-only mode.
std::unique_ptr<HostWindow> HostWindow::Open(MainLoop&, int width, int height, const std::string& title, bool,
                                             std::string* error) {
  auto window = std::make_unique<Win32HostWindow>(width, height, title);
  if (!window->Ok()) {
    *error = "no window could be made to open the editor in";
    return nullptr;
  }
  return window;
}

}  // namespace kvhost
