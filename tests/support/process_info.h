#pragma once
// What a test can see of its own process from outside the code under test: its threads and open sockets.

#include <cstddef>
#include <set>
#include <string>

namespace testing_support {

// The number of threads of this process.
std::size_t ThreadCount();

// The sockets this process holds open, as their "socket:[inode]" names.
std::set<std::string> OpenSockets();

}  // namespace testing_support
