#pragma once
// The VST3 module of a product: one factory over one plug-in class (a single component that is its own edit
// controller), made from plain class data and the product's create function. The product's module entry file exports
// the symbols and forwards to the functions below.

#include <array>
#include <cstdint>
#include <memory>

#include "fw/plugin.h"
#include "vst3_abi/plugin_factory.h"

namespace fw {

// Makes the plug-in object of a new instance; nullptr when it cannot. Called with UiMutex() held. `context` is the
// factory's creation context (none: nullptr).
using Vst3CreateFunc = std::unique_ptr<Plugin> (*)(void* context);

// Plain values of the factory and its one class. The strings must live as long as the module.
struct Vst3ClassDescription {
  std::array<std::uint8_t, 16> classId{};
  const char* category = "";
  const char* name = "";
  const char* subCategories = "";
  const char* classVendor = "";  // empty: the factory's vendor applies
  const char* classVersion = "";
  const char* sdkVersion = "";
  std::uint32_t classFlags = 0;
  std::int32_t cardinality = 0;
  const char* factoryVendor = "";
  const char* factoryUrl = "";
  const char* factoryEmail = "";
  std::int32_t factoryFlags = 0;
  Vst3CreateFunc create = nullptr;
};

// [thread-safe] The module's factory with one reference owned by the caller. The first call creates it from
// `description`, which must live as long as the module; later calls add a reference to the same factory and register
// nothing again. It is deleted when the host releases the last reference; a later call makes a new one.
vst3_abi::IPluginFactory* Vst3GetPluginFactory(const Vst3ClassDescription& description);

// [thread-safe] The module's entry and exit, counted: true from every entry; exit is false when called more often than
// entry.
bool Vst3ModuleEntry();
bool Vst3ModuleExit();

}  // namespace fw
