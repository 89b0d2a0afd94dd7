#include "plugin_factory.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "descriptor.h"
#include "fw/clap/clap_plugin.h"
#include "korvelin/korvelin.h"
#include "platform/process_lock.h"

namespace korvelin {

namespace {

platform::ProcessLock& CreateLock() {
  // A process-wide critical section, made on first use; it ends with the module (at unload or process exit).
  static platform::ProcessLock lock;
  return lock;
}

// Constructions run one at a time, so the instance registry's order is the order of creation.
std::unique_ptr<fw::Plugin> CreateInstance(const fw::InstanceInfo& info) {
  std::lock_guard<platform::ProcessLock> lock(CreateLock());
  return std::make_unique<Korvelin>(info);
}

std::uint32_t GetPluginCount(const clap_abi::PluginFactory*) {
  return 1;
}

const clap_abi::PluginDescriptor* GetPluginDescriptor(const clap_abi::PluginFactory*, std::uint32_t index) {
  return index == 0 ? CurrentDescriptor() : nullptr;
}

const clap_abi::Plugin* CreatePlugin(const clap_abi::PluginFactory*, const clap_abi::Host* host, const char* pluginId) {
  const clap_abi::PluginDescriptor* descriptor = CurrentDescriptor();
  if (descriptor == nullptr || pluginId == nullptr || std::strcmp(pluginId, descriptor->id) != 0) return nullptr;
  return fw::CreateClapPlugin(descriptor, host, CreateInstance);
}

}  // namespace

const clap_abi::PluginFactory kPluginFactory{GetPluginCount, GetPluginDescriptor, CreatePlugin};

}  // namespace korvelin
