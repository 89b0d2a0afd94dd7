// "clap.gui": the plug-in's editor window. On Linux it embeds into the host's X11 window ("x11", physical pixels), on
// Windows into the host's HWND ("win32").
//
// Embedded call order: isApiSupported -> create -> setScale -> canResize -> (setSize | getSize) -> setParent ->
// show ... hide -> destroy.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap_abi {

struct Host;
struct Plugin;

inline constexpr const char* kExtGui = "clap.gui";

inline constexpr const char* kWindowApiX11 = "x11";
inline constexpr const char* kWindowApiWayland = "wayland";
inline constexpr const char* kWindowApiWin32 = "win32";
inline constexpr const char* kWindowApiCocoa = "cocoa";

// The editor's own window system: the one API a build offers.
#ifdef _WIN32
inline constexpr const char* kWindowApiNative = kWindowApiWin32;
#else
inline constexpr const char* kWindowApiNative = kWindowApiX11;
#endif

using XWindow = unsigned long;  // an X11 Window id: 8 bytes on Linux (LP64), 4 on Windows (LLP64)

struct Window {
  const char* api;
  union {
    void* cocoa;
    void* uikit;
    XWindow x11;
    void* win32;
    void* ptr;
  };
};
// The union is as wide as its pointers on both platforms, so the 4-byte long of Windows changes nothing.
static_assert(sizeof(Window) == 16 && offsetof(Window, x11) == 8 && offsetof(Window, win32) == 8);
static_assert(sizeof(XWindow) == sizeof(unsigned long) && sizeof(XWindow) <= sizeof(void*));

struct GuiResizeHints {
  bool canResizeHorizontally;
  bool canResizeVertically;
  bool preserveAspectRatio;
  std::uint32_t aspectRatioWidth;
  std::uint32_t aspectRatioHeight;
};
static_assert(sizeof(GuiResizeHints) == 12);
static_assert(offsetof(GuiResizeHints, canResizeVertically) == 1 && offsetof(GuiResizeHints, preserveAspectRatio) == 2 &&
              offsetof(GuiResizeHints, aspectRatioWidth) == 4 && offsetof(GuiResizeHints, aspectRatioHeight) == 8);

// Every member is [main-thread].
struct PluginGui {
  bool (*isApiSupported)(const Plugin* plugin, const char* api, bool isFloating);
  // Points *api at one of the constants; the host does not copy it.
  bool (*getPreferredApi)(const Plugin* plugin, const char** api, bool* isFloating);
  bool (*create)(const Plugin* plugin, const char* api, bool isFloating);
  void (*destroy)(const Plugin* plugin);
  bool (*setScale)(const Plugin* plugin, double scale);  // false: ignored
  bool (*getSize)(const Plugin* plugin, std::uint32_t* width, std::uint32_t* height);
  bool (*canResize)(const Plugin* plugin);
  bool (*getResizeHints)(const Plugin* plugin, GuiResizeHints* hints);
  bool (*adjustSize)(const Plugin* plugin, std::uint32_t* width, std::uint32_t* height);
  bool (*setSize)(const Plugin* plugin, std::uint32_t width, std::uint32_t height);
  bool (*setParent)(const Plugin* plugin, const Window* window);
  bool (*setTransient)(const Plugin* plugin, const Window* window);
  void (*suggestTitle)(const Plugin* plugin, const char* title);
  bool (*show)(const Plugin* plugin);
  bool (*hide)(const Plugin* plugin);
};
static_assert(sizeof(PluginGui) == 120);
static_assert(offsetof(PluginGui, getPreferredApi) == 8 && offsetof(PluginGui, create) == 16 &&
              offsetof(PluginGui, destroy) == 24 && offsetof(PluginGui, setScale) == 32 &&
              offsetof(PluginGui, getSize) == 40 && offsetof(PluginGui, canResize) == 48 &&
              offsetof(PluginGui, getResizeHints) == 56 && offsetof(PluginGui, adjustSize) == 64 &&
              offsetof(PluginGui, setSize) == 72 && offsetof(PluginGui, setParent) == 80 &&
              offsetof(PluginGui, setTransient) == 88 && offsetof(PluginGui, suggestTitle) == 96 &&
              offsetof(PluginGui, show) == 104 && offsetof(PluginGui, hide) == 112);

// Every member is [thread-safe].
struct HostGui {
  void (*resizeHintsChanged)(const Host* host);
  bool (*requestResize)(const Host* host, std::uint32_t width, std::uint32_t height);  // true: accepted
  bool (*requestShow)(const Host* host);
  bool (*requestHide)(const Host* host);
  void (*closed)(const Host* host, bool wasDestroyed);
};
static_assert(sizeof(HostGui) == 40);
static_assert(offsetof(HostGui, requestResize) == 8 && offsetof(HostGui, requestShow) == 16 &&
              offsetof(HostGui, requestHide) == 24 && offsetof(HostGui, closed) == 32);

}  // namespace clap_abi
