// The functions a VST3 module exports (C linkage). Order of use by a host on Linux:
// dlopen -> ModuleEntry(handle) -> GetPluginFactory() ... release the factory -> ModuleExit() -> dlclose;
// on Windows: LoadLibrary -> InitDll() -> GetPluginFactory() ... release the factory -> ExitDll() -> FreeLibrary.
#pragma once

#include "vst3_abi/plugin_factory.h"

#ifdef _WIN32
// A DLL that marks any symbol for export exports those alone.
#define VST3_ABI_EXPORT extern "C" __declspec(dllexport)
#else
#define VST3_ABI_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace vst3_abi {

inline constexpr const char* kModuleEntrySymbol = "ModuleEntry";
inline constexpr const char* kModuleExitSymbol = "ModuleExit";
inline constexpr const char* kGetPluginFactorySymbol = "GetPluginFactory";
inline constexpr const char* kInitDllSymbol = "InitDll";
inline constexpr const char* kExitDllSymbol = "ExitDll";

// `sharedLibraryHandle` is the dlopen handle. May be called more than once: count, init on the first call.
using ModuleEntryFunction = bool (*)(void* sharedLibraryHandle);
// Pairs with ModuleEntry; false if called more often than it.
using ModuleExitFunction = bool (*)();
// Windows: counted like ModuleEntry and ModuleExit, without the handle.
using InitDllFunction = bool (*)();
using ExitDllFunction = bool (*)();
// The factory with one reference owned by the caller.
using GetPluginFactoryFunction = IPluginFactory* (*)();

// Where a host finds the shared object inside a bundle: <Name>.vst3/Contents/<arch>-linux/<Name>.so
inline constexpr const char* kLinuxArchFolder = "x86_64-linux";
// and on Windows: <Name>.vst3/Contents/x86_64-win/<Name>.vst3 (a DLL with the .vst3 extension)
inline constexpr const char* kWindowsArchFolder = "x86_64-win";

}  // namespace vst3_abi
