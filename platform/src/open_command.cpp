#include "platform/open_command.h"

namespace platform {

std::vector<std::string> DefaultAppCommand(const std::string& path) {
  if (path.empty()) return {};
  // "./" names the same file, and the opener takes it neither for an option ("-x.tsv") nor for an address (it reads
  // "C:\x.csv" as one of the scheme "C").
  return {"xdg-open", path.front() == '/' ? path : "./" + path};
}

}  // namespace platform
