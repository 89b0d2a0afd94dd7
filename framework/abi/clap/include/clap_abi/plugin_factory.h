// The plug-in factory, asked for by id through PluginEntry::getFactory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap_abi {

struct Host;
struct Plugin;
struct PluginDescriptor;

inline constexpr const char* kPluginFactoryId = "clap.plugin-factory";

// Every member is [thread-safe].
struct PluginFactory {
  std::uint32_t (*getPluginCount)(const PluginFactory* factory);

  // The descriptor stays owned by the module and valid until deinit. nullptr on a bad index.
  const PluginDescriptor* (*getPluginDescriptor)(const PluginFactory* factory, std::uint32_t index);

  // Makes an instance, or nullptr. `host` must outlive the instance (until after destroy). The plug-in must not
  // call into the host from here; it waits for Plugin::init.
  const Plugin* (*createPlugin)(const PluginFactory* factory, const Host* host, const char* pluginId);
};
static_assert(sizeof(PluginFactory) == 24);
static_assert(offsetof(PluginFactory, getPluginDescriptor) == 8 && offsetof(PluginFactory, createPlugin) == 16);

}  // namespace clap_abi
