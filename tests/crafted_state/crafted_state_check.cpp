// Loads each crafted state into the real plug-ins the way a host restores a project (CLAP state.load, VST3
// setState), each in a child process with a ceiling on its address space and a time limit, and checks the outcome
// and that the instance saves a valid state afterwards. A child that aborts, crashes or hangs fails its case.
//
// Usage: crafted_state_check [--only NAME] [--seconds LIMIT] PLUGIN...   (.clap files and .vst3 bundles)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "crafted_state_load.h"
#include "crafted_states.h"

namespace {

using Clock = std::chrono::steady_clock;

// Against hangs; the loads take well under a second (album_200k, the slowest, a few tenths). The limit counts the
// child's processor time, so that a machine busy with other work cannot fail a load that is fast; a child that waits
// without computing is stopped once the wall clock has run this many times over the limit.
constexpr int kDefaultTimeLimitSeconds = 60;
constexpr int kWallClockFactor = 5;

struct Outcome {
  bool finished = false;  // the child ran to its end (it may still report a problem)
  std::string line;       // what the child reported, or how it ended
};

// Runs in the child: everything a host does, then one line "loaded=... load_ms=... peak_mb=... problem=...".
int LoadInChild(const crafted::CraftedState& state, const std::string& plugin, int limitSeconds) {
  const rlimit ceiling{state.memoryCeiling, state.memoryCeiling};
  if (setrlimit(RLIMIT_AS, &ceiling) != 0) return 3;
  const auto cpuSeconds = static_cast<rlim_t>(limitSeconds);
  const rlimit cpu{cpuSeconds, cpuSeconds + 1};
  if (setrlimit(RLIMIT_CPU, &cpu) != 0) return 3;
  const crafted::LoadReport report = crafted::LoadCraftedState(state, plugin);
  std::string problem = report.problem;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long peakMb = usage.ru_maxrss / 1024;
  if (problem.empty() && state.peakMegabytes > 0 && peakMb > state.peakMegabytes) {
    problem = "the process touched " + std::to_string(peakMb) + " MB";
  }
  std::printf("loaded=%s load_ms=%.0f peak_mb=%ld problem=%s\n", report.loaded ? "yes" : "no", report.loadMs, peakMb,
              problem.c_str());
  return problem.empty() ? 0 : 1;
}

Outcome RunChild(const crafted::CraftedState& state, const std::string& plugin, int limitSeconds) {
  int out[2];
  if (pipe(out) != 0) return {false, "no pipe"};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return {false, "no fork"};
  if (child == 0) {
    close(out[0]);
    dup2(out[1], STDOUT_FILENO);
    const int code = LoadInChild(state, plugin, limitSeconds);
    std::fflush(nullptr);
    _exit(code);
  }
  close(out[1]);
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(limitSeconds * kWallClockFactor);
  int status = 0;
  bool ended = false;
  while (!ended) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      ended = true;
    } else if (Clock::now() >= deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      close(out[0]);
      return {false, "did not end within " + std::to_string(limitSeconds * kWallClockFactor) + " s"};
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::string line;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) line.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
    return {false, "used more than " + std::to_string(limitSeconds) + " s of processor time " + line};
  }
  if (WIFSIGNALED(status)) return {false, "ended by signal " + std::to_string(WTERMSIG(status)) + " " + line};
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, line};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> plugins;
  std::string only;
  int limitSeconds = kDefaultTimeLimitSeconds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--seconds" && i + 1 < argc) {
      limitSeconds = std::atoi(argv[++i]);
    } else {
      plugins.push_back(arg);
    }
  }
  if (plugins.empty()) {
    std::fprintf(stderr, "usage: crafted_state_check [--only NAME] [--seconds LIMIT] PLUGIN...\n");
    return 2;
  }
  char folderTemplate[] = "/tmp/kv-crafted-XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) return 2;
  const std::string folder = folderTemplate;
  const std::vector<crafted::CraftedState> states = crafted::MakeCraftedStates(folder);

  int failures = 0;
  for (const crafted::CraftedState& state : states) {
    if (!only.empty() && state.name != only) continue;
    for (const std::string& plugin : plugins) {
      const Outcome outcome = RunChild(state, plugin, limitSeconds);
      if (!outcome.finished) ++failures;
      std::printf("%-4s %-18s %-60s %s\n", outcome.finished ? "ok" : "FAIL", state.name.c_str(),
                  std::filesystem::path(plugin).filename().c_str(), outcome.line.c_str());
      std::printf("     %s\n", state.input.c_str());
    }
  }
  std::filesystem::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
