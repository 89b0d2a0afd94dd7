#pragma once
// Finding the host's main window among this process's top-level windows.

#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace platform {

// Index of the main window: the titled window of largest area. A maximised window is measured as shown, any other by
// its restored placement (its shown rectangle when that is unknown). Ties go to the first window; a window of zero or
// negative area is never chosen. -1 when none qualifies.
int ChooseMainWindow(const std::vector<TopLevelWindow>& windows);

// The title of the host's main window, UTF-8, empty when there is none (or no display). One lookup each call.
// [thread-safe]
std::string FindMainWindowTitle();

// How long one lookup's answer serves every instance of the process, in steady-clock seconds.
inline constexpr double kSharedTitlePeriod = 2.0;

// The main window's title as of `now` (steady-clock seconds, the caller's clock reading), shared by every caller in
// this process: the answer of a lookup asked for less than kSharedTitlePeriod before `now`, so that many instances
// polling the same windows cost one lookup per period. When there is none, a lookup is asked for and nothing is
// returned: the window system is asked on the process's title thread, never on the caller's, and a later call takes
// its answer. So a host's user-interface thread never waits for the window system, and neither it nor a wrapper's
// idle thread touches the window system for a title. Services a test installed are asked at once, on the caller's
// thread. On Windows every lookup is answered at once on the caller's thread: it waits for no other thread, and a
// DLL's own thread could not be stopped while Windows unloads the DLL. [thread-safe]
std::optional<std::string> SharedMainWindowTitle(double now);

// Makes the next SharedMainWindowTitle look afresh (a new instance, a cleared custom name: the name should follow the
// window as it is now); a lookup underway is not taken. Cheap: it waits for no lookup. [thread-safe]
void ForgetSharedMainWindowTitle();

// The real window list, from the X server named by DISPLAY; empty when there is no display. One connection per
// process, opened at the first call with the authority the plug-in reads itself (x11_authority.h) and kept; requests
// go out in batches and their replies are collected after. [thread-safe]
std::vector<TopLevelWindow> ListOwnX11Windows();

}  // namespace platform
