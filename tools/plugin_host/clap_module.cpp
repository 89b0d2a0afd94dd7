/*
 * Loads a CLAP module and reports what it offers. LoadClapModule builds a ClapModule and calls
 * Open, which maps the binary, finds clap_entry, checks its version, calls init, fetches the
 * plug-in factory and copies each non-null descriptor into ModuleInfo. The module object owns the
 * mapped library and keeps the entry and factory pointers. Each ClapInstance it creates is built
 * from that factory, the chosen class's info, the main loop, the options and the module's callback
 * counters. The destructor calls deinit only when init succeeded, and then unmaps the library.
 */
#include "clap_module.h"

#include <chrono>

#include "callback_counters.h"
#include "clap_abi/entry.h"
#include "clap_abi/plugin.h"
#include "clap_abi/plugin_factory.h"
#include "clap_instance.h"
#include "host_platform.h"

namespace kvhost {

namespace {

// Joins the three numbers with dots: major 1, minor 2, revision 0 gives "1.2.0".
std::string VersionText(const clap_abi::Version& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

// Descriptor strings may be null, and building a std::string from a null pointer is undefined, so
// a null becomes an empty string.
std::string OrEmpty(const char* text) { return text != nullptr ? text : ""; }

class ClapModule final : public Module {
 public:
  ClapModule(MainLoop& loop, const HostOptions& options) : loop_(loop), options_(options) {}
  ~ClapModule() override {
    // deinit runs only after init returned true, and before library_ is reset, because the entry's
    // code must still be mapped when it is called.
    if (entry_ != nullptr && initialised_) entry_->deinit();
    library_.reset();
  }
  ClapModule(const ClapModule&) = delete;
  ClapModule& operator=(const ClapModule&) = delete;

  bool Open(const std::string& path, std::string* error) {
    info_.format = Format::kClap;
    info_.path = path;
    info_.binaryPath = path;
    // The timer starts before mapping, so loadMs_ covers mapping, init and getFactory but not the
    // descriptor scan below.
    const auto start = std::chrono::steady_clock::now();
    library_ = PluginLibrary::Open(path, error);
    if (!library_) return false;
    entry_ = static_cast<const clap_abi::PluginEntry*>(library_->Symbol(clap_abi::kEntrySymbol));
    if (entry_ == nullptr) {
      *error = "the module exports no clap_entry";
      return false;
    }
    // The version text is recorded before the compatibility check so that the error message can
    // name the version that was refused.
    info_.entryVersion = VersionText(entry_->clapVersion);
    if (!clap_abi::IsCompatible(entry_->clapVersion)) {
      *error = "incompatible CLAP version " + info_.entryVersion;
      return false;
    }
    if (!entry_->init(path.c_str())) {
      *error = "clap_entry.init failed";
      return false;
    }
    // This is set as soon as init succeeds, so that the destructor still pairs it with deinit if
    // the factory lookup below fails.
    initialised_ = true;
    factory_ = static_cast<const clap_abi::PluginFactory*>(entry_->getFactory(clap_abi::kPluginFactoryId));
    if (factory_ == nullptr) {
      *error = "the module has no plug-in factory";
      return false;
    }
    loadMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::uint32_t count = factory_->getPluginCount(factory_);
    for (std::uint32_t i = 0; i < count; ++i) {
      const clap_abi::PluginDescriptor* d = factory_->getPluginDescriptor(factory_, i);
      // Null descriptors are skipped, so info_.classes holds only the descriptors that exist.
      if (d == nullptr) continue;
      ClassInfo c;
      c.id = OrEmpty(d->id);
      c.name = OrEmpty(d->name);
      c.vendor = OrEmpty(d->vendor);
      c.version = OrEmpty(d->version);
      c.url = OrEmpty(d->url);
      c.description = OrEmpty(d->description);
      c.sdkVersion = "CLAP " + VersionText(d->clapVersion);
      // features is a null-terminated array of strings; a null array yields no features at all.
      for (const char* const* f = d->features; f != nullptr && *f != nullptr; ++f) c.features.emplace_back(*f);
      // No separator goes before the first feature: "audio-effect" and "stereo" give
      // "audio-effect|stereo".
      for (std::size_t k = 0; k < c.features.size(); ++k) c.subCategories += (k ? "|" : "") + c.features[k];
      info_.classes.push_back(std::move(c));
    }
    return true;
  }

  const ModuleInfo& Info() const override { return info_; }
  double LoadMilliseconds() const override { return loadMs_; }
  // When there is at least one class this is always index 0; there is no search by category. It is
  // -1 when the factory listed no usable descriptor.
  int FirstPluginClass() const override { return info_.classes.empty() ? -1 : 0; }
  HostCallbackCounts Counts() const override { return counters_.Snapshot(); }

  std::unique_ptr<Instance> CreateInstance(std::size_t classIndex, std::string* error) override {
    // An out-of-range index is reported in `error`, not asserted.
    if (classIndex >= info_.classes.size()) {
      *error = "no plug-in at index " + std::to_string(classIndex);
      return nullptr;
    }
    auto instance = std::make_unique<ClapInstance>(factory_, info_.classes[classIndex], loop_, options_, counters_);
    // The constructor cannot return a failure, so the instance reports it through Ok and Error,
    // and a failed instance is dropped here.
    if (!instance->Ok()) {
      *error = instance->Error();
      return nullptr;
    }
    return instance;
  }

 private:
  MainLoop& loop_;
  HostOptions options_;
  // One set of counters per module, filled through every instance created from it; Counts returns
  // a snapshot of them.
  CallbackCounters counters_;
  ModuleInfo info_;
  std::unique_ptr<PluginLibrary> library_;
  const clap_abi::PluginEntry* entry_ = nullptr;
  bool initialised_ = false;
  const clap_abi::PluginFactory* factory_ = nullptr;
  double loadMs_ = 0;
};

}  // namespace

std::unique_ptr<Module> LoadClapModule(const std::string& path, MainLoop& loop, const HostOptions& options,
                                       std::string* error) {
  auto module = std::make_unique<ClapModule>(loop, options);
  // On failure the partly opened module is destroyed here, and its destructor still calls deinit
  // if init had succeeded.
  if (!module->Open(path, error)) return nullptr;
  return module;
}

}  // namespace kvhost
