#pragma once
// Starts a private Xvfb server for a test. The server writes its display number to displayFd once it listens.
// Its standard streams go to /dev/null, so it never holds the test runner's output pipe open, and it dies with the
// test process, so a test that crashes leaves no server behind.

#include <sys/types.h>

namespace testing_support {

// display: ":N" for a fixed number, or nullptr to let the server pick a free one. authorityFile: an X authority file
// whose cookies the server asks every client for, or nullptr for none. Returns the child's pid, or -1.
pid_t SpawnXvfb(const char* display, int displayFd, const char* authorityFile = nullptr);

}  // namespace testing_support
