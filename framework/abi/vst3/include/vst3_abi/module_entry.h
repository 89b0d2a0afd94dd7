// The three functions a Linux VST3 module exports (C linkage, default visibility). Order of use by a host:
// dlopen -> ModuleEntry(handle) -> GetPluginFactory() ... release the factory -> ModuleExit() -> dlclose.
#pragma once

#include "vst3_abi/plugin_factory.h"

#define VST3_ABI_EXPORT extern "C" __attribute__((visibility("default")))

namespace vst3_abi {

inline constexpr const char* kModuleEntrySymbol = "ModuleEntry";
inline constexpr const char* kModuleExitSymbol = "ModuleExit";
inline constexpr const char* kGetPluginFactorySymbol = "GetPluginFactory";

// `sharedLibraryHandle` is the dlopen handle. May be called more than once: count, init on the first call.
using ModuleEntryFunction = bool (*)(void* sharedLibraryHandle);
// Pairs with ModuleEntry; false if called more often than it.
using ModuleExitFunction = bool (*)();
// The factory with one reference owned by the caller.
using GetPluginFactoryFunction = IPluginFactory* (*)();

// Where a host finds the shared object inside a bundle: <Name>.vst3/Contents/<arch>-linux/<Name>.so
inline constexpr const char* kLinuxArchFolder = "x86_64-linux";

}  // namespace vst3_abi
