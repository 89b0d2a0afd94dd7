#pragma once
// The CLAP side of a product: the plug-in record a factory's createPlugin returns, with the framework's wrapper
// behind it (audio ports and their configurations, params, state, latency, the idle timer).

#include <memory>

#include "clap_abi/host.h"
#include "clap_abi/plugin.h"
#include "fw/plugin.h"

namespace fw {

// Makes the product's plug-in object of a new instance from {descriptor, host}; nullptr when it cannot. Called with
// UiMutex() held.
using ClapCreateFunc = std::unique_ptr<Plugin> (*)(const InstanceInfo& info);

// [thread-safe] Makes an instance: the wrapper, and the plug-in through `create`. Returns the record the host drives
// (valid until its destroy), or nullptr when the plug-in could not be made. Calls nothing of the host.
const clap_abi::Plugin* CreateClapPlugin(const clap_abi::PluginDescriptor* descriptor, const clap_abi::Host* host,
                                         ClapCreateFunc create);

}  // namespace fw
