#pragma once
// Starting a program that outlives the call and owes the caller nothing: no thread waits for it, no child of the
// caller's process is left to reap, and it keeps none of the caller's descriptors beyond the standard three. A
// plug-in may be unloaded while the program still runs.
// [thread-safe]

#include <string>
#include <vector>

namespace platform {

// Runs command[0] (looked up on PATH unless it holds a '/') with command as its argument list, never through a shell,
// in a session of its own. Returns once the program is on its way; false when it was not found or could not be
// started.
bool StartDetached(const std::vector<std::string>& command);

}  // namespace platform
