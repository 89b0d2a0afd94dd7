/*
 * Builds the VST3 bundle's shared-object path, a CLAP host record whose callbacks do nothing and
 * offer no extension, and a plug-in instance that is created and initialised through the factory
 * and destroyed with its owner.
 */
#include "raw_module.h"

#include "clap_abi/version.h"

namespace integration {

std::string Vst3SharedObject() {
  return std::string(KV_VST3_PATH) + "/Contents/x86_64-linux/KorvelinFree.so";
}

namespace {
const void* NoExtension(const clap_abi::Host*, const char*) {
  return nullptr;
}
void Ignore(const clap_abi::Host*) {}
}  // namespace

RawClapHost::RawClapHost(const char* name) {
  host_.clapVersion = clap_abi::kVersion;
  host_.name = name;
  host_.vendor = "";
  host_.url = "";
  host_.version = "1.0";
  host_.getExtension = NoExtension;
  host_.requestRestart = Ignore;
  host_.requestProcess = Ignore;
  host_.requestCallback = Ignore;
}

RawClapInstance::RawClapInstance(const clap_abi::PluginFactory* factory, const clap_abi::Host* host, const char* id)
    : plugin_(factory->createPlugin(factory, host, id)) {
  // An instance whose init fails is destroyed at once and plugin_ is set to null, so Get() returns
  // null and the destructor does not destroy it a second time.
  if (plugin_ != nullptr && !plugin_->init(plugin_)) {
    plugin_->destroy(plugin_);
    plugin_ = nullptr;
  }
}

RawClapInstance::~RawClapInstance() {
  if (plugin_ != nullptr) plugin_->destroy(plugin_);
}

}  // namespace integration
