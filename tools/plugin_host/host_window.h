// The command-line tool's own top-level window that a plug-in's editor embeds into, as a DAW's plug-in window is:
// an X11 window on the display named by DISPLAY (X11Parent) or a Win32 window (Win32Parent). It follows the size the
// editor asks for and writes what the screen shows of it to a PNG file.
//
// [main-thread] One thread at a time, except Resize, Width and Height, which a plug-in that runs its own
// user-interface thread may call from there.
#pragma once

#include <memory>
#include <string>

#include "host_platform.h"
#include "main_loop.h"

namespace kvhost {

class HostWindow {
 public:
  // A shown window of width x height pixels whose events `loop` serves. `keepsFocus`: keep the keyboard on a focus
  // window of the host's own and take it back on every click, as GTK hosts such as Ardour do (X11 only). nullptr with
  // the reason when no window can be made.
  static std::unique_ptr<HostWindow> Open(MainLoop& loop, int width, int height, const std::string& title,
                                          bool keepsFocus, std::string* error);
  virtual ~HostWindow() = default;

  virtual NativeWindow Id() const = 0;
  virtual void Resize(int width, int height) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Writes the window's pixels, the editor's included, as PNG. False with the reason when it cannot.
  virtual bool Screenshot(const std::string& path, std::string* error) const = 0;
  // True once the user asked to close the window (its close box, Alt+F4): the editor's time ends early.
  virtual bool CloseRequested() const = 0;
};

}  // namespace kvhost
