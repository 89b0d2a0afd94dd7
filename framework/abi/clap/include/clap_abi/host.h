// The host record a plug-in receives in PluginFactory::createPlugin. Owned by the host; it outlives the instance.
#pragma once

#include <cstddef>

#include "clap_abi/version.h"

namespace clap_abi {

struct Host {
  Version clapVersion;
  void* hostData;      // reserved for the host
  const char* name;    // mandatory
  const char* vendor;
  const char* url;
  const char* version;  // mandatory

  // [thread-safe] Not before Plugin::init.
  const void* (*getExtension)(const Host* host, const char* extensionId);
  // [thread-safe] Asks for deactivate + activate.
  void (*requestRestart)(const Host* host);
  // [thread-safe] Asks for activate + start processing.
  void (*requestProcess)(const Host* host);
  // [thread-safe] Asks for a later Plugin::onMainThread.
  void (*requestCallback)(const Host* host);
};
static_assert(sizeof(Host) == 88);
static_assert(offsetof(Host, hostData) == 16 && offsetof(Host, name) == 24 && offsetof(Host, vendor) == 32 &&
              offsetof(Host, url) == 40 && offsetof(Host, version) == 48 && offsetof(Host, getExtension) == 56 &&
              offsetof(Host, requestRestart) == 64 && offsetof(Host, requestProcess) == 72 &&
              offsetof(Host, requestCallback) == 80);

}  // namespace clap_abi
