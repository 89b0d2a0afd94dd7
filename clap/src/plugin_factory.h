#pragma once
// The CLAP deliverable's plug-in factory ("clap.plugin-factory"): one descriptor, and instances of Korvelin made
// under the deliverable's create lock. Every member is [thread-safe].

#include "clap_abi/plugin_factory.h"

namespace korvelin {

extern const clap_abi::PluginFactory kPluginFactory;

}  // namespace korvelin
