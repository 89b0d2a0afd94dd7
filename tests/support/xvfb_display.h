#pragma once
// A private X server (Xvfb) for a test's or a benchmark's lifetime, and top-level windows on it, as a desktop holds
// them: this process's own (the way a DAW's main window is) and other programs', bare or inside a window manager's
// frame, titled in the encodings X clients use.

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>

namespace testing_support {

struct WindowSpec {
  int width = 400;
  int height = 300;
  std::optional<std::uint32_t> pid;  // _NET_WM_PID; this process's when unset
  std::optional<std::string> netName;  // _NET_WM_NAME as UTF8_STRING
  std::optional<std::string> wmName;   // WM_NAME, of the type below
  const char* wmNameType = "STRING";   // "STRING" (Latin-1), "UTF8_STRING", "COMPOUND_TEXT", ...
  bool framed = false;  // inside a frame window without a process id, as a reparenting window manager puts it
};

class XvfbDisplay {
 public:
  // authorityFile: an X authority file whose cookie the server asks every client for (this helper's own connection
  // finds it through XAUTHORITY, which the caller sets); empty for a server that asks none.
  explicit XvfbDisplay(const std::string& authorityFile = {});
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // Empty when Xvfb could not start.
  const std::string& Name() const { return name_; }
  // A mapped top-level window; Sync() makes sure the server has it.
  bool AddWindow(const WindowSpec& spec);
  void Sync();
  // A mapped top-level window of this process with the title (UTF-8), width x height pixels, synced.
  bool AddOwnWindow(const std::string& title, int width, int height);
  // A busy desktop: `count` titled windows of five other processes, every other one inside a frame, synced.
  bool AddOtherProgramsWindows(int count);

 private:
  void Start(int number, const std::string& authorityFile);
  xcb_atom_t Atom(const char* name);

  int pid_ = -1;
  std::string name_;
  xcb_connection_t* connection_ = nullptr;
};

}  // namespace testing_support
