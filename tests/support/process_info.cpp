#include "process_info.h"

#include <filesystem>
#include <iterator>

namespace testing_support {

namespace fs = std::filesystem;

std::size_t ThreadCount() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

std::set<std::string> OpenSockets() {
  std::set<std::string> sockets;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = fs::read_symlink(entry.path(), error).string();
    if (!error && target.rfind("socket:", 0) == 0) sockets.insert(target);
  }
  return sockets;
}

}  // namespace testing_support
