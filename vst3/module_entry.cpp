// The VST3 module of "QV Korvelin Free": the exported entry points, over the framework's factory with the one class
// the engine describes.
#include "vst3_abi/module_entry.h"
#include "fw/abi_guard.h"
#include "fw/vst3/vst3_module.h"
#include "korvelin/vst3_class_info.h"

namespace korvelin {
namespace {

constexpr fw::Vst3ClassDescription kClassDescription{
    .classId = kProcessorClassId,
    .category = kVst3Category,
    .name = kVst3ClassName,
    .subCategories = kVst3SubCategories,
    .classVendor = kVst3ClassVendor,
    .classVersion = kVst3ClassVersion,
    .sdkVersion = kVst3SdkVersion,
    .classFlags = kVst3ClassFlags,
    .cardinality = kVst3Cardinality,
    .factoryVendor = kVst3Vendor,
    .factoryUrl = kVst3Url,
    .factoryEmail = kVst3Email,
    .factoryFlags = kVst3FactoryFlags,
    .create = CreateVst3Instance,
};

}  // namespace
}  // namespace korvelin

// The only symbols the module exports (on Linux see vst3/exports.map). InitDll and ExitDll are the Windows names of
// the entry and exit; Linux hosts call ModuleEntry and ModuleExit, which the Windows DLL does not export.
#ifndef _WIN32
VST3_ABI_EXPORT bool ModuleEntry(void* sharedLibraryHandle);
VST3_ABI_EXPORT bool ModuleExit();
#endif
VST3_ABI_EXPORT bool InitDll();
VST3_ABI_EXPORT bool ExitDll();
VST3_ABI_EXPORT vst3_abi::IPluginFactory* GetPluginFactory();

#ifndef _WIN32
bool ModuleEntry(void*) {
  return fw::Vst3ModuleEntry();
}
bool ModuleExit() {
  return fw::Vst3ModuleExit();
}
#endif
bool InitDll() {
  return fw::Vst3ModuleEntry();
}
bool ExitDll() {
  return fw::Vst3ModuleExit();
}
vst3_abi::IPluginFactory* GetPluginFactory() {
  return fw::AbiGuard(nullptr, [] { return fw::Vst3GetPluginFactory(korvelin::kClassDescription); });
}
