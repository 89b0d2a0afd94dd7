// The module entry: the one data symbol a .clap exports.
//
// A .clap file is a shared object (an ELF file on Linux, a DLL on Windows) exporting the *data* symbol named kEntrySymbol ("clap_entry") whose type is
// PluginEntry. It is not a function. Declare it in the plug-in as
//   extern "C" CLAP_ABI_EXPORT const clap_abi::PluginEntry clap_entry;
#pragma once

#include <cstddef>

#include "clap_abi/version.h"

#ifdef _WIN32
// A DLL that marks any symbol for export exports those alone.
#define CLAP_ABI_EXPORT __declspec(dllexport)
#else
#define CLAP_ABI_EXPORT __attribute__((visibility("default")))
#endif

// Only 64-bit builds: CLAP's __cdecl on Windows is then the one calling convention there is, and the layouts below
// hold on Linux (LP64) and Windows (LLP64) alike. The one long of the ABI, the X11 window id in the
// union of clap_window, is checked there (ext/gui.h).
static_assert(sizeof(void*) == 8);

namespace clap_abi {

inline constexpr const char* kEntrySymbol = "clap_entry";

struct PluginEntry {
  Version clapVersion;  // the version the plug-in was built with

  // Called first, with the path of the .clap file, before anything else of the module is used. Must be quick.
  // false: the module stays unusable and deinit must not be called. Since 1.2 it may be called again after deinit
  // (keep a reference count). Any thread, but never concurrently with another call into the module.
  bool (*init)(const char* pluginPath);

  // Pairs with a successful init. Afterwards only init may be called.
  void (*deinit)();

  // [thread-safe] Returns the factory with that id, or nullptr. The module owns the result.
  const void* (*getFactory)(const char* factoryId);
};
static_assert(sizeof(PluginEntry) == 40 && alignof(PluginEntry) == 8);
static_assert(offsetof(PluginEntry, init) == 16 && offsetof(PluginEntry, deinit) == 24 &&
              offsetof(PluginEntry, getFactory) == 32);

}  // namespace clap_abi
