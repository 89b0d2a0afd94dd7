#pragma once
// This process's top-level windows on Windows, as the window-title lookup measures them. [thread-safe]; on the
// thread that owns a window its title is read by a plain call, on any other thread without sending it a message, so
// a hung window of the host cannot stall the caller.

#include <vector>

#include "platform/services.h"

namespace platform {

// Every top-level window of the current process, visible or not, in the order EnumWindows gives them: its title
// (UTF-16 made UTF-8), its restored rectangle (GetWindowPlacement), the rectangle it has now (GetWindowRect) and
// whether it is maximised (IsZoomed). A window that goes away meanwhile comes back without title or size.
std::vector<TopLevelWindow> ListOwnWin32Windows();

}  // namespace platform
