#pragma once
// The editor window of the platform the build is for: the X11 window on Linux, the Win32 window on Windows. Both
// have the same shape (Open into a host's parent, Tick, SetHostSize, Show, PixelSizeOf); the format wrappers use this
// name and open it through OpenEditorWindow.

#include <cstdint>
#include <memory>
#include <mutex>

#include "fw/graphics.h"

#ifdef _WIN32
#include "fw/win32_window.h"
#else
#include "fw/x11_window.h"
#endif

namespace fw {

#ifdef _WIN32
using EditorWindow = Win32Window;
#else
using EditorWindow = X11Window;
#endif

// Opens the editor window in the host's parent as the plug-in formats hand it over: on Linux an X11 window id carried
// in the pointer's value, on Windows the parent's HWND. The Win32 window's messages come from the host's message loop
// and take `uiMutex` (the wrapper's user-interface context); the X11 window is only called by the wrapper, which holds
// it already. Null when the window cannot be made.
inline std::unique_ptr<EditorWindow> OpenEditorWindow(Graphics& graphics, void* hostParent,
                                                      EditorWindow::HostResizeFunc hostResize,
                                                      [[maybe_unused]] std::recursive_mutex& uiMutex) {
#ifdef _WIN32
  return Win32Window::Open(graphics, hostParent, std::move(hostResize), uiMutex);
#else
  return X11Window::Open(graphics, static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(hostParent)),
                         std::move(hostResize));
#endif
}

}  // namespace fw
