#pragma once
// What a test can see of its own process from outside the code under test: its threads, open sockets and children.

#include <sys/types.h>

#include <cstddef>
#include <set>
#include <string>

namespace testing_support {

// The number of threads of this process.
std::size_t ThreadCount();

// The sockets this process holds open, as their "socket:[inode]" names.
std::set<std::string> OpenSockets();

// The processes whose parent is this process, by id; zombies included.
std::set<pid_t> ChildProcesses();

// For its lifetime this process adopts the orphans of its descendants (a child subreaper): a program that something
// under test starts detached (by a double fork) is a child of the test from the moment the middle process is gone.
// At its end the adoption stops and every adopted child that has ended is reaped.
class AdoptOrphans {
 public:
  AdoptOrphans();
  ~AdoptOrphans();
  AdoptOrphans(const AdoptOrphans&) = delete;
  AdoptOrphans& operator=(const AdoptOrphans&) = delete;

 private:
  std::set<pid_t> before_;
};

}  // namespace testing_support
