// C-ABI trampolines of the CLAP plug-in record, and the creation of an instance. They only cast and forward; the
// logic is in ClapWrapper.
#include <memory>

#include "clap_extensions.h"
#include "clap_wrapper.h"
#include "fw/abi_guard.h"
#include "fw/formats/ui_context.h"

namespace fw {

using namespace clap_abi;

namespace {

bool Init(const clap_abi::Plugin* plugin) {
  return AbiGuard(false, [&] { return ClapWrapper::From(plugin)->Init(); });
}
// The wrapper owns the plug-in object: deleting it ends the instance.
void Destroy(const clap_abi::Plugin* plugin) {
  AbiGuard([&] { delete ClapWrapper::From(plugin); });
}

bool Activate(const clap_abi::Plugin* plugin, double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames) {
  return AbiGuard(false, [&] { return ClapWrapper::From(plugin)->Activate(sampleRate, minFrames, maxFrames); });
}

void Deactivate(const clap_abi::Plugin* plugin) {
  AbiGuard([&] { ClapWrapper::From(plugin)->Deactivate(); });
}
bool StartProcessing(const clap_abi::Plugin* plugin) {
  ClapWrapper::From(plugin)->SetProcessing(true);
  return true;
}
void StopProcessing(const clap_abi::Plugin* plugin) {
  ClapWrapper::From(plugin)->SetProcessing(false);
}
// The audio path keeps nothing from block to block.
void Reset(const clap_abi::Plugin*) {}

ProcessStatus Process(const clap_abi::Plugin* plugin, const clap_abi::Process* process) {
  if (process == nullptr) return kProcessError;
  return AbiGuard(kProcessError, [&] { return ClapWrapper::From(plugin)->Process(*process); });
}

const void* GetExtension(const clap_abi::Plugin* plugin, const char* id) {
  return AbiGuard(nullptr, [&] { return ClapWrapper::From(plugin)->GetExtension(id); });
}
void OnMainThread(const clap_abi::Plugin* plugin) {
  AbiGuard([&] { ClapWrapper::From(plugin)->OnMainThread(); });
}

}  // namespace

clap_abi::Plugin MakeClapRecord(const PluginDescriptor* descriptor, void* pluginData) {
  clap_abi::Plugin record{};
  record.desc = descriptor;
  record.pluginData = pluginData;
  record.init = Init;
  record.destroy = Destroy;
  record.activate = Activate;
  record.deactivate = Deactivate;
  record.startProcessing = StartProcessing;
  record.stopProcessing = StopProcessing;
  record.reset = Reset;
  record.process = Process;
  record.getExtension = GetExtension;
  record.onMainThread = OnMainThread;
  return record;
}

const clap_abi::Plugin* CreateClapPlugin(const PluginDescriptor* descriptor, const Host* host, ClapCreateFunc create) {
  if (descriptor == nullptr || host == nullptr || create == nullptr) return nullptr;
  // Null is the standard's answer for a failed creation.
  return AbiGuard(nullptr, [&]() -> const clap_abi::Plugin* {
    auto wrapper = std::make_unique<ClapWrapper>(descriptor, host);
    UiLock lock(UiMutex());
    std::unique_ptr<fw::Plugin> plugin = create(InstanceInfo{descriptor, host});
    if (!plugin) return nullptr;
    wrapper->Adopt(std::move(plugin));
    return wrapper.release()->Record();
  });
}

}  // namespace fw
