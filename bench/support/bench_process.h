#pragma once
// Helpers of the benchmarks that drive the real deliverables: which build to measure, and a measurement in a fresh
// process (a fork of the benchmark), so that memory an earlier round freed does not hide what a round asks for.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <type_traits>

namespace bench_support {

// The path in the environment variable (KV_BENCH_CLAP, KV_BENCH_VST3: another build of our deliverables, an older
// commit's say) or the one this build made.
inline const char* DeliverablePath(const char* variable, const char* built) {
  const char* other = std::getenv(variable);
  return other != nullptr ? other : built;
}

// Runs measure() in a forked child and returns what it returned; a default Result when the child did not answer.
// Result is plain data; the child ends without running destructors, as a DAW killed at the end of a session would.
template <typename Result, typename Measure>
Result InFreshProcess(Measure&& measure) {
  static_assert(std::is_trivially_copyable_v<Result>);
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const Result result = measure();
    const ssize_t wrote = write(fds[1], &result, sizeof result);
    _exit(wrote == static_cast<ssize_t>(sizeof result) ? 0 : 1);
  }
  close(fds[1]);
  Result result{};
  if (child < 0 || read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) result = {};
  close(fds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return result;
}

}  // namespace bench_support
