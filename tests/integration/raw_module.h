#pragma once
// The deliverables opened with dlopen and driven through their exported symbols directly, for what a host library
// hides: the entry points themselves, and calls from several threads at once.

#include <dlfcn.h>

#include <atomic>
#include <string>

#include "clap_abi/entry.h"
#include "dlopen_flags.h"
#include "clap_abi/host.h"
#include "clap_abi/plugin.h"
#include "clap_abi/plugin_factory.h"
#include "vst3_abi/module_entry.h"

namespace integration {

class RawLibrary {
 public:
  explicit RawLibrary(const std::string& path) : handle_(dlopen(path.c_str(), kvhost::PluginDlopenFlags())) {}
  ~RawLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  RawLibrary(const RawLibrary&) = delete;
  RawLibrary& operator=(const RawLibrary&) = delete;

  void* Handle() const { return handle_; }
  void* Symbol(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }

 private:
  void* handle_;
};

// The shared object inside the VST3 bundle.
std::string Vst3SharedObject();

// A CLAP host record with nothing to offer (no timer support: the plug-in ticks on its own thread).
class RawClapHost {
 public:
  explicit RawClapHost(const char* name = "Raw Test Host");
  const clap_abi::Host* Get() const { return &host_; }

 private:
  clap_abi::Host host_{};
};

// A CLAP instance made through the factory, initialised, destroyed at the end of its scope.
class RawClapInstance {
 public:
  RawClapInstance(const clap_abi::PluginFactory* factory, const clap_abi::Host* host, const char* id);
  ~RawClapInstance();
  RawClapInstance(const RawClapInstance&) = delete;
  RawClapInstance& operator=(const RawClapInstance&) = delete;

  const clap_abi::Plugin* Get() const { return plugin_; }
  template <typename Extension>
  const Extension* Ext(const char* id) const {
    return static_cast<const Extension*>(plugin_->getExtension(plugin_, id));
  }

 private:
  const clap_abi::Plugin* plugin_ = nullptr;
};

}  // namespace integration
