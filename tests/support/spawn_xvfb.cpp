#include "spawn_xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>

namespace testing_support {

pid_t SpawnXvfb(const char* display, int displayFd) {
  const pid_t parent = getpid();
  const std::string fd = std::to_string(displayFd);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(1);  // the test died before the request took effect
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  if (display != nullptr) {
    execlp("Xvfb", "Xvfb", display, "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x800x24",
           static_cast<char*>(nullptr));
  } else {
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x800x24",
           static_cast<char*>(nullptr));
  }
  _exit(127);
}

}  // namespace testing_support
