// The CLAP deliverable's module entry: the one symbol the .clap exports.
#include <cstring>

#include "clap_abi/entry.h"
#include "descriptor.h"
#include "fw/abi_guard.h"
#include "plugin_factory.h"

namespace korvelin {
namespace {

// Reference-counted: hosts may init and deinit more than once.
bool Init(const char*) {
  return fw::AbiGuard(false, [] {
    AcquireDescriptor();
    return true;
  });
}

void Deinit() {
  fw::AbiGuard([] { ReleaseDescriptor(); });
}

const void* GetFactory(const char* factoryId) {
  if (factoryId == nullptr || std::strcmp(factoryId, clap_abi::kPluginFactoryId) != 0) return nullptr;
  return &kPluginFactory;
}

}  // namespace
}  // namespace korvelin

extern "C" CLAP_ABI_EXPORT const clap_abi::PluginEntry clap_entry;
const clap_abi::PluginEntry clap_entry{clap_abi::kVersion, korvelin::Init, korvelin::Deinit, korvelin::GetFactory};
