// A double fork: the middle process starts the program and exits at once, so the caller reaps it straight away and
// the program is adopted by the system. Between fork and exec only async-signal-safe calls are made; everything the
// children need (the program's path, the argument and environment arrays) is prepared before.
#include "platform/detached_process.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace platform {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The program's path as execvp would find it; empty when there is none.
std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string_view folders(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
  while (true) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    folders.remove_prefix(colon + 1);
  }
}

// In the grandchild: the program starts with default signal handling, nothing blocked and only the standard streams.
[[noreturn]] void ExecProgram(const char* program, char* const* argv) {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) ::sigaction(signal, &defaults, nullptr);
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::syscall(SYS_close_range, 3u, ~0u, 0u);
  ::execve(program, argv, environ);
  ::_exit(127);
}

}  // namespace

bool StartDetached(const std::vector<std::string>& command) {
  if (command.empty()) return false;
  const std::string program = FindProgram(command.front());
  if (program.empty()) return false;
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // No handler of the host may run in the children before exec replaces them.
  sigset_t all;
  sigset_t previous;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t middle = ::fork();
  if (middle == 0) {
    ::setsid();
    const pid_t programPid = ::fork();
    if (programPid == 0) ExecProgram(program.c_str(), argv.data());
    ::_exit(programPid > 0 ? 0 : 1);
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (middle < 0) return false;
  int status = 0;
  pid_t reaped = -1;
  do {
    reaped = ::waitpid(middle, &status, 0);
  } while (reaped < 0 && errno == EINTR);
  // A host that ignores SIGCHLD or reaps every child itself leaves nothing to wait for: the fork still happened.
  if (reaped < 0) return errno == ECHILD;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
