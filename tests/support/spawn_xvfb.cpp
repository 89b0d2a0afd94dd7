/*
 * Forks and execs Xvfb with arguments built before the fork and its standard streams on /dev/null;
 * the child asks for SIGTERM when its parent dies.
 */
#include "spawn_xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testing_support {

pid_t SpawnXvfb(const char* display, int displayFd, const char* authorityFile) {
  const pid_t parent = getpid();
  const std::string fd = std::to_string(displayFd);
  std::vector<const char*> args = {"Xvfb"};
  if (display != nullptr) args.push_back(display);
  // displayFd must stay open across exec, since the server writes the display number to it after
  // starting.
  for (const char* arg : {"-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x800x24"}) {
    args.push_back(arg);
  }
  if (authorityFile != nullptr) {
    args.push_back("-auth");
    args.push_back(authorityFile);
  }
  args.push_back(nullptr);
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
  // execvp searches PATH for Xvfb; the child exits with 127 when that fails.
  execvp("Xvfb", const_cast<char* const*>(args.data()));
  _exit(127);
}

}  // namespace testing_support
