#pragma once
// Who in the process opens connections to an X server and who asks libXau for an authority. A program that links
// this (and exports its symbols: ENABLE_EXPORTS) defines connect() and libXau's lookups itself, so the X libraries of
// the process, those of dlopened plug-ins among them, reach these first; each call is recorded with its thread, then
// passed on to the real function. [thread-safe]

#include <thread>
#include <vector>

namespace testing_support {

struct XClientCalls {
  std::vector<std::thread::id> connects;  // connect() to an X server's socket
  std::vector<std::thread::id> xauLookups;  // XauFileName, XauGetBestAuthByAddr, XauGetAuthByAddr
};

// The calls since the last reset.
XClientCalls RecordedXClientCalls();
void ResetXClientCalls();

// How many of `threads` are not `thread`.
int CallsFromOtherThreads(const std::vector<std::thread::id>& threads, std::thread::id thread = std::this_thread::get_id());

}  // namespace testing_support
