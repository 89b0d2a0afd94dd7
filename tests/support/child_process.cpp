/*
 * Runs a program in a forked child with its standard output and error captured in an anonymous
 * memory file. It waits on a pidfd until the deadline, kills the child on timeout, then reaps it
 * to read its exit status and peak memory.
 */
#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace testing_support {
namespace {

// Keeps each inherited entry whose name is not overridden and appends the overrides: with
// PATH=/bin inherited and {"PATH", "/x"} given, only PATH=/x remains, at the end.
std::vector<std::string> MergedEnvironment(const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> merged;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    bool replaced = false;
    for (const auto& [name, value] : extra) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    if (!replaced) merged.push_back(entry);
  }
  for (const auto& [name, value] : extra) merged.push_back(name + "=" + value);
  return merged;
}

// The pointers point into the buffers of `texts`, so `texts` must outlive them and stay unresized;
// the final nullptr ends the list as execve needs.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildRun RunChild(const std::vector<std::string>& argv,
                  const std::vector<std::pair<std::string, std::string>>& environment, const ChildLimits& limits) {
  ChildRun run;
  // Everything the child needs is made before the fork: after it, only calls that are safe in a forked child.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = MergedEnvironment(environment);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  // Close-on-exec keeps this descriptor out of the program, while the dup2 copies in the child
  // lack the flag and stay open as its output.
  const int output = memfd_create("child-output", MFD_CLOEXEC);
  if (output < 0 || argv.empty()) return run;

  const pid_t pid = fork();
  if (pid < 0) {
    close(output);
    return run;
  }
  if (pid == 0) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    if (limits.addressSpaceBytes > 0) {
      const rlimit limit{limits.addressSpaceBytes, limits.addressSpaceBytes};
      setrlimit(RLIMIT_AS, &limit);
    }
    execve(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  run.started = true;

  const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  pollfd ready{pidFd, POLLIN, 0};
  // The pidfd becomes readable when the child ends, so poll waits at most the deadline (60 seconds
  // is 60000 ms) and returns 0 on timeout.
  const auto deadlineMs = std::chrono::duration_cast<std::chrono::milliseconds>(limits.deadline).count();
  int polled = -1;
  do {
    polled = pidFd >= 0 ? poll(&ready, 1, static_cast<int>(deadlineMs)) : -1;
  } while (polled < 0 && errno == EINTR && pidFd >= 0);
  run.finishedInTime = polled > 0;
  if (!run.finishedInTime) kill(pid, SIGKILL);
  if (pidFd >= 0) close(pidFd);

  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.exited = WIFEXITED(status);
  run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
  run.peakRssKilobytes = usage.ru_maxrss;

  // The child's writes moved the shared offset to the end, so it gives the size; pread then reads
  // from the start.
  const off_t size = lseek(output, 0, SEEK_END);
  if (size > 0) {
    run.output.resize(static_cast<std::size_t>(size));
    const ssize_t got = pread(output, run.output.data(), run.output.size(), 0);
    run.output.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  close(output);
  return run;
}

}  // namespace testing_support
