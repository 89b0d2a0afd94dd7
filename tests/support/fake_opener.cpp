/*
 * Stands a shell script named xdg-open in a fresh temporary folder put first on PATH; the script
 * writes its pid and arguments to a record file, then sleeps. WaitForArguments polls for that file
 * and keeps the pid, which End uses to stop the process; the destructor restores PATH, then ends
 * it.
 */
#include "fake_opener.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

constexpr auto kDeadline = std::chrono::seconds(20);

// Polls `done` until it holds or the deadline passes.
template <typename Condition>
bool WaitUntil(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Still running: it exists and is not a zombie.
bool Running(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may itself hold spaces or parentheses, so the last ')' is
  // used; the state letter is two characters later, and a zombie, a dead process or a missing file
  // counts as not running.
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z' && text[close + 2] != 'X';
}

}  // namespace

bool FakeOpener::Started() const { return fs::exists(record_); }

FakeOpener::FakeOpener() {
  // The counter gives each opener in this process its own folder, and remove_all clears one left
  // behind by an earlier run with the same pid.
  static int made = 0;
  folder_ = fs::path(::testing::TempDir()) /
            ("kv_fake_opener_" + std::to_string(getpid()) + "_" + std::to_string(made++));
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  record_ = folder_ / "arguments";
  const std::string record = record_.string();
  // One line for the process id, then one per argument; written aside and renamed, so it is read whole.
  std::ofstream(folder_ / "xdg-open") << "#!/bin/sh\n"
                                      << "{ echo \"$$\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                                      << record << ".new'\n"
                                      << "mv '" << record << ".new' '" << record << "'\n"
                                      << "exec sleep 300\n";
  fs::permissions(folder_ / "xdg-open", fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  savedPath_ = path != nullptr ? path : "";
  setenv("PATH", (folder_.string() + ":" + savedPath_).c_str(), 1);
}

FakeOpener::~FakeOpener() {
  setenv("PATH", savedPath_.c_str(), 1);
  End();
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::vector<std::string> FakeOpener::WaitForArguments() {
  if (!WaitUntil([&] { return fs::exists(record_); })) return {};
  std::ifstream in(record_);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.empty()) return {};
  // The first line is the script's pid; since the script ends with exec, that pid is the sleep
  // process that End terminates.
  pid_ = static_cast<pid_t>(std::stol(lines.front()));
  lines.erase(lines.begin());
  return lines;
}

bool FakeOpener::End() {
  if (pid_ <= 0) return true;
  kill(pid_, SIGTERM);
  // Clearing the pid first makes a later End, such as the destructor's, return true at once.
  const pid_t pid = std::exchange(pid_, -1);
  return WaitUntil([pid] { return !Running(pid); });
}

}  // namespace testing_support
