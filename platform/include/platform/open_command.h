#pragma once
// The command line that hands a file to the desktop's default application. [thread-safe]

#include <string>
#include <vector>

namespace platform {

// {"xdg-open", path}: the path is one argument, passed as it is to a spawned process and never through a shell.
// A path that does not begin with '/' is given as "./" + path, so the opener can read it neither as an option nor as
// an address with a scheme. Empty for an empty path.
std::vector<std::string> DefaultAppCommand(const std::string& path);

}  // namespace platform
