#pragma once
// A stand-in for the desktop's "xdg-open", put first on PATH for the test's lifetime: it records its process id and
// arguments, then stays running as a spreadsheet program would, until the test ends it.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class FakeOpener {
 public:
  FakeOpener();
  ~FakeOpener();  // ends a started opener and puts PATH back
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;

  // Whether it has started and recorded its arguments (no waiting).
  bool Started() const;
  // The arguments it was started with, once it has started (within a generous deadline); empty when it never did.
  std::vector<std::string> WaitForArguments();
  // Its process id, known once WaitForArguments has seen it start; -1 before.
  pid_t Pid() const { return pid_; }
  // Ends it and waits (within the deadline) until it has stopped running, reaped or not.
  bool End();

 private:
  std::filesystem::path folder_;
  std::filesystem::path record_;
  std::string savedPath_;
  pid_t pid_ = -1;
};

}  // namespace testing_support
