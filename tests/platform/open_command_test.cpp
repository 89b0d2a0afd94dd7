/*
 * Checks how a file is handed to the desktop's default application. DefaultAppCommand builds the
 * argument list for xdg-open, and the real OpenWithDefaultApp starts the opener detached.
 * FakeOpener reports the arguments and pid that the started opener received, and /proc shows where
 * that process ended up.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "fake_opener.h"
#include "process_info.h"
#include "platform/open_command.h"
#include "platform/services.h"

namespace {

using Command = std::vector<std::string>;

TEST(DefaultAppCommand, PassesThePathAsOneArgumentThatCannotBeAnOptionOrAnAddress) {
  struct Case {
    std::string path;
    Command command;
  };
  // Each relative path here gets "./" in front, so a leading '-' or a "C:" cannot be read as an
  // option or a scheme. Absolute paths pass unchanged, and an empty path gives no command.
  const Case cases[] = {
      {"/home/me/Albums/First Album.xlsx", {"xdg-open", "/home/me/Albums/First Album.xlsx"}},
      // Shell syntax stays text: no shell ever sees it.
      {"/a; echo $(id) `x` 'q' \"d\" | > *.tsv", {"xdg-open", "/a; echo $(id) `x` 'q' \"d\" | > *.tsv"}},
      {"-album.tsv", {"xdg-open", "./-album.tsv"}},
      {"--help", {"xdg-open", "./--help"}},
      {"songs/-x.tsv", {"xdg-open", "./songs/-x.tsv"}},
      {"C:\\Albums\\x.tsv", {"xdg-open", "./C:\\Albums\\x.tsv"}},  // a file name here, not the scheme "C"
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DefaultAppCommand(c.path), c.command) << c.path;
}

// Field `index` (1-based, as proc(5) counts them) of /proc/<pid>/stat.
long StatField(pid_t pid, int index) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Starts after the last ')' and the space that follows, so a program name with spaces or
  // parentheses cannot shift the fields. The stream then begins at field 3.
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string field;
  // Reads one field per step from 3 up to `index`, keeping the last one read. For index 4 that is
  // the parent pid, for 6 the session id.
  for (int i = 3; i <= index && rest >> field; ++i) {
  }
  return std::stol(field);
}

TEST(OpenWithDefaultApp, TheOpenerRunsOnItsOwnAndNothingOfTheCallerWaitsForIt) {
  testing_support::FakeOpener opener;
  const std::size_t threadsBefore = testing_support::ThreadCount();
  const std::string file = "/music/My Album; $(id) 'x'.tsv";
  ASSERT_TRUE(platform::RealServices().OpenWithDefaultApp(file));
  EXPECT_EQ(testing_support::ThreadCount(), threadsBefore);

  EXPECT_EQ(opener.WaitForArguments(), (Command{file}));
  ASSERT_GT(opener.Pid(), 0) << "the opener did not start";
  // Adopted by the system, in a session of its own, and no child of ours is left to reap.
  EXPECT_NE(StatField(opener.Pid(), 4), getpid());
  EXPECT_NE(StatField(opener.Pid(), 6), static_cast<long>(getsid(0)));
  // -1 means this process has no child left, so no finished opener waits to be reaped.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(testing_support::ThreadCount(), threadsBefore);
}

TEST(OpenWithDefaultApp, AMissingOpenerIsReportedAndStartsNothing) {
  const char* path = std::getenv("PATH");
  const std::string saved = path != nullptr ? path : "";
  setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(platform::RealServices().OpenWithDefaultApp("/music/album.tsv"));
  // PATH is restored before the next call, so that call fails only because the path is empty.
  setenv("PATH", saved.c_str(), 1);
  EXPECT_FALSE(platform::RealServices().OpenWithDefaultApp(""));
}

}  // namespace
