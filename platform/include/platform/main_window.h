#pragma once
// Finding the host's main window among this process's top-level windows.

#include <string>
#include <vector>

#include "platform/services.h"

namespace platform {

// Index of the main window: the titled window of largest area. A maximised window is measured as shown, any other by
// its restored placement (its shown rectangle when that is unknown). Ties go to the first window; a window of zero or
// negative area is never chosen. -1 when none qualifies.
int ChooseMainWindow(const std::vector<TopLevelWindow>& windows);

// The title of the host's main window, UTF-8, empty when there is none (or no display). [thread-safe]
std::string FindMainWindowTitle();

// The real window list, from the X server named by DISPLAY; empty when there is no display.
std::vector<TopLevelWindow> ListOwnX11Windows();

}  // namespace platform
