/*
 * Reads this process's threads, socket descriptors and children from /proc. AdoptOrphans records
 * the children that exist, makes the process a child subreaper, and at its end reaps only newer
 * children.
 */
#include "process_info.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
    // Each descriptor is a symlink naming what it refers to; one whose link cannot be read is
    // skipped.
    if (!error && target.rfind("socket:", 0) == 0) sockets.insert(target);
  }
  return sockets;
}

std::set<pid_t> ChildProcesses() {
  std::set<pid_t> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    // Only all-digit names under /proc are processes.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    // After the name: the state, then the parent's id.
    std::size_t at = text.find(' ', close + 2);
    if (at != std::string::npos && std::stol(text.substr(at + 1)) == getpid()) children.insert(std::stoi(name));
  }
  return children;
}

AdoptOrphans::AdoptOrphans() : before_(ChildProcesses()) {
  prctl(PR_SET_CHILD_SUBREAPER, 1);
}

AdoptOrphans::~AdoptOrphans() {
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  for (const pid_t child : ChildProcesses()) {
    // WNOHANG reaps only children that have already ended; a new child still running is left
    // alone.
    if (before_.count(child) == 0) waitpid(child, nullptr, WNOHANG);
  }
}

}  // namespace testing_support
