#include "platform/open_command.h"

namespace platform {

std::vector<std::string> DefaultAppCommand(const std::string& path) {
  if (path.empty()) return {};
  // Only a relative path can begin with '-', and "./" names the same file.
  return {"xdg-open", path.front() == '-' ? "./" + path : path};
}

}  // namespace platform
