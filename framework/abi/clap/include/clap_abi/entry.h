// The module entry: the one data symbol a .clap exports.
//
// A .clap file is an ELF shared object exporting the *data* symbol named kEntrySymbol ("clap_entry") whose type is
// PluginEntry. It is not a function. Declare it in the plug-in as
//   extern "C" CLAP_ABI_EXPORT const clap_abi::PluginEntry clap_entry;
#pragma once

#include <cstddef>

#include "clap_abi/version.h"

#define CLAP_ABI_EXPORT __attribute__((visibility("default")))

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
