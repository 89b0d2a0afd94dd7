// The CLAP wrapper's editor: "clap.gui" embedded in the host's window (X11 on Linux, Win32 on Windows), and on Linux
// "clap.posix-fd-support" for the X connection.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "clap_wrapper.h"
#include "fw/formats/ui_context.h"
#include "fw/graphics.h"

namespace fw {

using namespace clap_abi;

namespace {

// The editor draws 30 frames a second.
constexpr std::uint32_t kFramePeriodMs = 33;

// The platform's own window API, the only one offered.
bool IsNativeApi(const char* api) {
  // A null api is refused before the string_view is built, since a string_view needs a non-null
  // pointer.
  return api != nullptr && std::string_view(api) == kWindowApiNative;
}

// The host's parent window as the editor window takes it (see OpenEditorWindow).
void* ParentOf(const clap_abi::Window& window) {
#ifdef _WIN32
  return window.win32;
#else
  // The X11 window is an integer id; it is carried in the pointer's bits and does not point at
  // anything.
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window.x11));
#endif
}

}  // namespace

bool ClapWrapper::GuiIsApiSupported(const char* api, bool isFloating) const {
  return IsNativeApi(api) && !isFloating;
}

bool ClapWrapper::GuiCreate(const char* api, bool isFloating) {
  if (!GuiIsApiSupported(api, isFloating)) return false;
  UiLock lock(UiMutex());
  // Refused when this wrapper's editor is already open, or when the plug-in already has an editor
  // open by another route, so the instance keeps a single editor.
  if (guiOpen_ || plugin_->GetEditor() != nullptr) return false;
  EditorView* editor = plugin_->OpenEditor();
  if (editor == nullptr) return false;
  // Only a Graphics editor can be embedded by GuiSetParent. Any other editor is closed again, so
  // the plug-in does not keep an editor that nothing shows.
  if (dynamic_cast<Graphics*>(editor) == nullptr) {
    plugin_->CloseEditor();
    return false;
  }
  guiOpen_ = true;
  const auto* timer = HostExtension<HostTimerSupport>(kExtTimerSupport);
  Id id = kInvalidId;
  // A missing or refused host timer still counts as success. guiTimerId_ then stays invalid, and
  // GuiDestroy unregisters nothing.
  if (timer != nullptr && timer->registerTimer != nullptr && timer->registerTimer(host_, kFramePeriodMs, &id)) {
    guiTimerId_ = id;
  }
  return true;
}

void ClapWrapper::CloseGuiWindow() {
#ifndef _WIN32
  // The fd is unregistered while window_ still exists, because the fd belongs to that window and
  // is reset only afterwards.
  if (watchedFd_ >= 0 && hostFd_ != nullptr && hostFd_->unregisterFd != nullptr) {
    hostFd_->unregisterFd(host_, watchedFd_);
  }
  watchedFd_ = -1;
  hostFd_ = nullptr;
#endif
  window_.reset();
}

void ClapWrapper::GuiDestroy() {
  UiLock lock(UiMutex());
  // A repeated call, or one made without GuiCreate, does nothing.
  if (!guiOpen_) return;
  CloseGuiWindow();
  if (guiTimerId_ != kInvalidId) {
    const auto* timer = HostExtension<HostTimerSupport>(kExtTimerSupport);
    if (timer != nullptr && timer->unregisterTimer != nullptr) timer->unregisterTimer(host_, guiTimerId_);
    guiTimerId_ = kInvalidId;
  }
  // Guarded because the plug-in's editor may already be gone, and CloseEditor is then not called.
  if (plugin_->GetEditor() != nullptr) plugin_->CloseEditor();
  guiOpen_ = false;
}

bool ClapWrapper::GuiGetSize(std::uint32_t& width, std::uint32_t& height) const {
  UiLock lock(UiMutex());
  // While the gui is closed this reports false, even if the plug-in has an editor open.
  const EditorView* editor = guiOpen_ ? plugin_->GetEditor() : nullptr;
  if (editor == nullptr) return false;
  width = static_cast<std::uint32_t>(EditorWindow::PixelSizeOf(editor->Width(), editor->DrawScale()));
  height = static_cast<std::uint32_t>(EditorWindow::PixelSizeOf(editor->Height(), editor->DrawScale()));
  return true;
}

// The editor's size is its own (design size and scale): every proposal becomes it.
bool ClapWrapper::GuiAdjustSize(std::uint32_t& width, std::uint32_t& height) const {
  return GuiGetSize(width, height);
}

bool ClapWrapper::GuiSetSize(std::uint32_t width, std::uint32_t height) {
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  // Only the editor's current pixel size is accepted. For example, a host asking for 800x600 of a
  // 640x480 editor gets false.
  return GuiGetSize(w, h) && w == width && h == height;
}

bool ClapWrapper::GuiSetParent(const clap_abi::Window& window) {
  if (!IsNativeApi(window.api)) return false;
  UiLock lock(UiMutex());
  auto* graphics = guiOpen_ ? dynamic_cast<Graphics*>(plugin_->GetEditor()) : nullptr;
  if (graphics == nullptr) return false;
  // A second setParent replaces the old window: its fd watch and window are dropped before the new
  // one opens.
  CloseGuiWindow();
  // Forwards the editor window's own resize wishes to the host, when the host offers
  // requestResize.
  auto requestResize = [this](int w, int h) {
    if (const auto* gui = HostExtension<HostGui>(kExtGui); gui != nullptr && gui->requestResize != nullptr) {
      gui->requestResize(host_, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    }
  };
  window_ = OpenEditorWindow(*graphics, ParentOf(window), requestResize, UiMutex());
  if (window_ == nullptr) return false;
#ifndef _WIN32
  const auto* fd = HostExtension<HostPosixFdSupport>(kExtPosixFdSupport);
  // Without fd support, watchedFd_ stays -1 and OnFd never matches.
  if (fd != nullptr && fd->registerFd != nullptr && fd->registerFd(host_, window_->Fd(), kPosixFdRead)) {
    hostFd_ = fd;
    watchedFd_ = window_->Fd();
  }
#endif
  return true;
}

bool ClapWrapper::GuiShow(bool visible) {
  UiLock lock(UiMutex());
  // There is no window to show before GuiSetParent succeeds.
  if (window_ == nullptr) return false;
  window_->Show(visible);
  return true;
}

void ClapWrapper::OnFd([[maybe_unused]] int fd, PosixFdFlags) {
#ifndef _WIN32
  UiLock lock(UiMutex());
  // Only the fd registered here triggers event processing; any other fd the host reports is
  // ignored.
  if (window_ != nullptr && fd == watchedFd_) window_->ProcessEvents();
#endif
}

}  // namespace fw
