#pragma once
// The one plug-in descriptor of the CLAP deliverable. It exists from the first init to the last deinit of the entry;
// instances keep pointing at it, so a repeated init keeps the one that exists instead of replacing it.
//
// Threads: the host never calls init and deinit concurrently with other calls into the module; Current() is
// [thread-safe].

#include "clap_abi/plugin.h"

namespace korvelin {

// Counts an init; the first one makes the descriptor.
void AcquireDescriptor();
// Counts a deinit; the last one frees the descriptor.
void ReleaseDescriptor();
// The descriptor, or nullptr outside the span from init to deinit.
const clap_abi::PluginDescriptor* CurrentDescriptor();

}  // namespace korvelin
