#pragma once
// What the shared title lookup of each system (shared_title_posix.cpp, shared_title_win32.cpp) builds on.

#include <string>

#include "platform/services.h"

namespace platform::detail {

// The main window's title by `services`' window list, UTF-8, cut at a NUL; empty when there is none. One lookup.
std::string MainWindowTitleOf(Services& services);

}  // namespace platform::detail
