#pragma once
// The module's factory: information on the one class, instance creation, and the host context that may carry a run
// loop. Methods are C-ABI trampolines over a few lines of logic each.
//
// Threads: [thread-safe]; CreateInstance runs the product's create function with UiMutex() held. Reference counting
// is [thread-safe]; the last Release deletes the factory (see Vst3GetPluginFactory).

#include <atomic>
#include <cstdint>
#include <mutex>

#include "fw/vst3/vst3_module.h"
#include "vst3_abi/plugin_factory.h"

namespace fw {

class Vst3Factory final : public vst3_abi::IPluginFactory3 {
 public:
  explicit Vst3Factory(const Vst3ClassDescription& description) : description_(description) {}

  // ---- C-ABI trampolines: FUnknown
  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  // ---- IPluginFactory, IPluginFactory2, IPluginFactory3
  vst3_abi::TResult GetFactoryInfo(vst3_abi::FactoryInfo* info) override;
  std::int32_t CountClasses() override;
  vst3_abi::TResult GetClassInfo(std::int32_t index, vst3_abi::ClassInfo* info) override;
  vst3_abi::TResult CreateInstance(const char* cid, const char* iid, void** obj) override;
  vst3_abi::TResult GetClassInfo2(std::int32_t index, vst3_abi::ClassInfo2* info) override;
  vst3_abi::TResult GetClassInfoUnicode(std::int32_t index, vst3_abi::ClassInfoW* info) override;
  vst3_abi::TResult SetHostContext(vst3_abi::FUnknown* context) override;

  // The module's lock for the one factory pointer; Release takes it for the last reference.
  static std::mutex& ModuleMutex();
  static Vst3Factory*& Current();

 private:
  ~Vst3Factory();
  bool IsOurClass(const char* cid) const;
  vst3_abi::FUnknown* TakeContext();

  const Vst3ClassDescription& description_;
  std::atomic<std::uint32_t> refs_{1};
  std::mutex contextMutex_;
  vst3_abi::FUnknown* hostContext_ = nullptr;
};

}  // namespace fw
