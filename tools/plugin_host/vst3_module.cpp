/*
 * Maps a VST3 binary, enters its module entry and takes its plug-in factory, then fills a
 * ModuleInfo with the factory's details and one entry for each class it can describe.
 * LoadVst3Module builds a Vst3Module and returns it only when Open succeeds. Class ids are kept in
 * cids_ in step with info_.classes, so one index selects both the description and the id that
 * CreateInstance passes to Vst3Instance. Every instance shares the module's context_, counters_
 * and factory, and the destructor undoes the loading in reverse order.
 */
#include "vst3_module.h"

#include <chrono>

#include "callback_counters.h"
#include "host_platform.h"
#include "text.h"
#include "vst3_abi/plugin_factory.h"
#include "vst3_host_objects.h"
#include "vst3_instance.h"

namespace kvhost {

using namespace vst3_abi;

namespace {

class Vst3Module final : public Module {
 public:
  // counters_ is declared before context_, so it is already constructed when context_ takes a
  // reference to it here; reordering those members would hand context_ an unconstructed object.
  Vst3Module(MainLoop& loop, const HostOptions& options)
      : options_(options),
        context_(loop, options.hostName, options.offerRunLoop && OffersPosixRunLoop(), options.runLoopThroughFrameOnly,
                 counters_) {}

  // The factory interfaces must be released, and the entry's Exit must run, while the library's
  // code is still mapped; library_ is therefore reset last.
  ~Vst3Module() override {
    context_.UnregisterAll();
    if (factory3_ != nullptr) factory3_->Release();
    if (factory2_ != nullptr) factory2_->Release();
    if (factory_ != nullptr) factory_->Release();
    entry_.Exit();
    library_.reset();
  }
  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  bool Open(const std::string& path, std::string* error) {
    info_.format = Format::kVst3;
    info_.path = path;
    info_.binaryPath = Vst3BinaryPath(path);
    // loadMs_ covers mapping, entering, taking the factory and setting the host context, but not
    // reading class info.
    const auto start = std::chrono::steady_clock::now();
    library_ = PluginLibrary::Open(info_.binaryPath, error);
    if (!library_ || !entry_.Find(*library_, error) || !entry_.Enter(*library_, error)) return false;
    // GetFactory yields the exported function, which is called at once.
    factory_ = entry_.GetFactory()();
    if (factory_ == nullptr) {
      *error = "GetPluginFactory returned nothing";
      return false;
    }
    // Either pointer may be null; ReadClass tests both before using them and falls back to the
    // basic interface.
    factory2_ = Query<IPluginFactory2>(factory_);
    factory3_ = Query<IPluginFactory3>(factory_);
    if (factory3_ != nullptr) factory3_->SetHostContext(context_.AsUnknown());
    loadMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    FactoryInfo factoryInfo{};
    // Factory info is optional: when it fails, vendor and url stay empty, and classes that rely on
    // the factory's vendor or url get empty strings.
    if (factory_->GetFactoryInfo(&factoryInfo) == kResultOk) {
      info_.factoryVendor = FixedString(factoryInfo.vendor, sizeof factoryInfo.vendor);
      info_.factoryUrl = FixedString(factoryInfo.url, sizeof factoryInfo.url);
      info_.factoryEmail = FixedString(factoryInfo.email, sizeof factoryInfo.email);
      info_.factoryFlags = factoryInfo.flags;
    }
    const std::int32_t count = factory_->CountClasses();
    // ReadClass skips any index whose info cannot be read, so a position in info_.classes may
    // differ from the factory's index.
    for (std::int32_t i = 0; i < count; ++i) ReadClass(i);
    return true;
  }

  const ModuleInfo& Info() const override { return info_; }
  double LoadMilliseconds() const override { return loadMs_; }
  HostCallbackCounts Counts() const override { return counters_.Snapshot(); }

  // Returns the first class whose category equals kAudioEffectClass, or -1 when no class has it,
  // for example a module whose classes are all controllers.
  int FirstPluginClass() const override {
    for (std::size_t i = 0; i < info_.classes.size(); ++i) {
      if (info_.classes[i].category == kAudioEffectClass) return static_cast<int>(i);
    }
    return -1;
  }

  std::unique_ptr<Instance> CreateInstance(std::size_t classIndex, std::string* error) override {
    if (classIndex >= info_.classes.size()) {
      *error = "no class at index " + std::to_string(classIndex);
      return nullptr;
    }
    // The instance gets this module's context_, counters_ and options_, which is why it must not
    // outlive the module.
    auto instance = std::make_unique<Vst3Instance>(factory_, cids_[classIndex].data(), info_.classes[classIndex],
                                                   context_, options_, counters_);
    if (!instance->Ok()) {
      *error = instance->Error();
      return nullptr;
    }
    return instance;
  }

 private:
  // The richest class information the factory offers: Unicode, then the extended one, then the basic one.
  void ReadClass(std::int32_t index) {
    ClassInfo c;
    Uid cid{};
    ClassInfoW w{};
    ClassInfo2 two{};
    vst3_abi::ClassInfo one{};
    // The Unicode interface is tried first; each step runs only when the richer one is missing or
    // fails for this index.
    if (factory3_ != nullptr && factory3_->GetClassInfoUnicode(index, &w) == kResultOk) {
      std::copy(std::begin(w.cid), std::end(w.cid), cid.begin());
      c.category = FixedString(w.category, sizeof w.category);
      // Name, vendor and version fields are fixed-size UTF-16 arrays, converted using their size
      // constants; category and subcategories stay 8-bit.
      c.name = Utf16ToUtf8(w.name, kNameSize);
      c.classFlags = w.classFlags;
      c.subCategories = FixedString(w.subCategories, sizeof w.subCategories);
      c.vendor = Utf16ToUtf8(w.vendor, kVendorSize);
      c.version = Utf16ToUtf8(w.version, kVersionSize);
      c.sdkVersion = Utf16ToUtf8(w.sdkVersion, kVersionSize);
      c.cardinality = w.cardinality;
    } else if (factory2_ != nullptr && factory2_->GetClassInfo2(index, &two) == kResultOk) {
      std::copy(std::begin(two.cid), std::end(two.cid), cid.begin());
      c.category = FixedString(two.category, sizeof two.category);
      c.name = FixedString(two.name, sizeof two.name);
      c.classFlags = two.classFlags;
      c.subCategories = FixedString(two.subCategories, sizeof two.subCategories);
      c.vendor = FixedString(two.vendor, sizeof two.vendor);
      c.version = FixedString(two.version, sizeof two.version);
      c.sdkVersion = FixedString(two.sdkVersion, sizeof two.sdkVersion);
      c.cardinality = two.cardinality;
    } else if (factory_->GetClassInfo(index, &one) == kResultOk) {
      // The basic info has no flags, subcategories, vendor or versions, so they keep their
      // defaults and the vendor falls back below.
      std::copy(std::begin(one.cid), std::end(one.cid), cid.begin());
      c.category = FixedString(one.category, sizeof one.category);
      c.name = FixedString(one.name, sizeof one.name);
      c.cardinality = one.cardinality;
    } else {
      return;
    }
    if (c.vendor.empty()) c.vendor = info_.factoryVendor;  // an empty class vendor means the factory's
    c.id = HexUid(cid.data());
    // Every class takes the factory's url, whichever info interface described it.
    c.url = info_.factoryUrl;
    info_.classes.push_back(std::move(c));
    // Pushed together with the class, which keeps cids_[i] as the id of info_.classes[i].
    cids_.push_back(cid);
  }

  HostOptions options_;
  CallbackCounters counters_;
  HostContext context_;
  ModuleInfo info_;
  std::vector<Uid> cids_;
  std::unique_ptr<PluginLibrary> library_;
  Vst3ModuleEntry entry_;
  IPluginFactory* factory_ = nullptr;
  IPluginFactory2* factory2_ = nullptr;
  IPluginFactory3* factory3_ = nullptr;
  double loadMs_ = 0;
};

}  // namespace

// Returns null with *error set when Open fails, destroying the partly opened module on the way
// out.
std::unique_ptr<Module> LoadVst3Module(const std::string& path, MainLoop& loop, const HostOptions& options,
                                       std::string* error) {
  auto module = std::make_unique<Vst3Module>(loop, options);
  if (!module->Open(path, error)) return nullptr;
  return module;
}

}  // namespace kvhost
