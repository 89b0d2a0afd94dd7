// C-ABI trampolines of "clap.gui" and "clap.posix-fd-support".
#include "clap_extensions.h"
#include "clap_wrapper.h"
#include "fw/abi_guard.h"

namespace fw {

using namespace clap_abi;

namespace {

bool IsApiSupported(const clap_abi::Plugin* plugin, const char* api, bool isFloating) {
  return AbiGuard(false, [&] { return ClapWrapper::From(plugin)->GuiIsApiSupported(api, isFloating); });
}
bool GetPreferredApi(const clap_abi::Plugin*, const char** api, bool* isFloating) {
  if (api == nullptr || isFloating == nullptr) return false;
  *api = kWindowApiNative;
  *isFloating = false;
  return true;
}
bool Create(const clap_abi::Plugin* plugin, const char* api, bool isFloating) {
  return AbiGuard(false, [&] { return ClapWrapper::From(plugin)->GuiCreate(api, isFloating); });
}
void DestroyGui(const clap_abi::Plugin* plugin) {
  AbiGuard([&] { ClapWrapper::From(plugin)->GuiDestroy(); });
}
// The editor's scale is the user's own (corner grip, saved with the state): the host's is not applied.
bool SetScale(const clap_abi::Plugin*, double) {
  return false;
}
bool GetSize(const clap_abi::Plugin* plugin, std::uint32_t* width, std::uint32_t* height) {
  return width != nullptr && height != nullptr &&
         AbiGuard(false, [&] { return ClapWrapper::From(plugin)->GuiGetSize(*width, *height); });
}
// The host may not resize the editor: its size is its design size at the user's scale.
bool CanResize(const clap_abi::Plugin*) {
  return false;
}
// Said as resize hints too: neither direction, no ratio to keep. (A plug-in that declines to answer is reported by
// qtractor as a failure at every opening of its editor.)
bool GetResizeHints(const clap_abi::Plugin*, GuiResizeHints* hints) {
  if (hints == nullptr) return false;
  *hints = GuiResizeHints{false, false, false, 0, 0};
  return true;
}
bool AdjustSize(const clap_abi::Plugin* plugin, std::uint32_t* width, std::uint32_t* height) {
  return width != nullptr && height != nullptr &&
         AbiGuard(false, [&] { return ClapWrapper::From(plugin)->GuiAdjustSize(*width, *height); });
}
bool SetSize(const clap_abi::Plugin* plugin, std::uint32_t width, std::uint32_t height) {
  return AbiGuard(false, [&] { return ClapWrapper::From(plugin)->GuiSetSize(width, height); });
}
bool SetParent(const clap_abi::Plugin* plugin, const clap_abi::Window* window) {
  return window != nullptr && AbiGuard(false, [&] { return ClapWrapper::From(plugin)->GuiSetParent(*window); });
}
// Floating windows are not offered.
bool SetTransient(const clap_abi::Plugin*, const clap_abi::Window*) {
  return false;
}
void SuggestTitle(const clap_abi::Plugin*, const char*) {}
bool Show(const clap_abi::Plugin* plugin) {
  return AbiGuard(false, [&] { return ClapWrapper::From(plugin)->GuiShow(true); });
}
bool Hide(const clap_abi::Plugin* plugin) {
  return AbiGuard(false, [&] { return ClapWrapper::From(plugin)->GuiShow(false); });
}

void OnFd(const clap_abi::Plugin* plugin, int fd, PosixFdFlags flags) {
  AbiGuard([&] { ClapWrapper::From(plugin)->OnFd(fd, flags); });
}

}  // namespace

const PluginGui kClapGui{IsApiSupported, GetPreferredApi, Create,    DestroyGui,   SetScale,
                         GetSize,        CanResize,       GetResizeHints, AdjustSize, SetSize,
                         SetParent,      SetTransient,    SuggestTitle, Show,        Hide};
const PluginPosixFdSupport kClapPosixFdSupport{OnFd};

}  // namespace fw
