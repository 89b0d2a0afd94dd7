/*
 * Implements the module's single plug-in factory and the counting of module entry and exit.
 * Current() names the live factory. Vst3GetPluginFactory creates or shares that factory, and
 * Release clears and deletes it, both under ModuleMutex(), so they cannot interleave. The factory
 * describes one class from a Vst3ClassDescription in three class-info forms. It creates instances
 * under UiMutex(), giving each one the host context set through SetHostContext.
 */
#include "vst3_factory.h"

#include <cstring>
#include <new>

#include "fw/abi_guard.h"
#include "fw/formats/ui_context.h"
#include "fw/formats/utf_text.h"
#include "vst3_abi/component.h"
#include "vst3_component.h"

namespace fw {

using namespace vst3_abi;

namespace {

template <std::size_t N>
void CopyText(const char* text, char (&out)[N]) {
  // A null string becomes empty, and CopyUtf8 keeps the fixed field NUL-terminated and cut at a
  // whole character.
  CopyUtf8(text != nullptr ? text : "", out, N);
}

template <std::size_t N>
void CopyText(const char* text, TChar (&out)[N]) {
  // N counts TChar units here, so the UTF-16 fields are filled with the same truncation rules.
  Utf8ToUtf16(text != nullptr ? text : "", out, N);
}

// The three class-info versions share their leading fields; the text fields differ only in character type.
template <typename Info>
void FillClassInfo(const Vst3ClassDescription& description, Info& info) {
  // Zeroing first leaves padding and any field not set below at zero.
  std::memset(&info, 0, sizeof info);
  // Copies exactly the size of cid from the 16-byte class id.
  std::memcpy(info.cid, description.classId.data(), sizeof info.cid);
  info.cardinality = description.cardinality;
  CopyText(description.category, info.category);
  CopyText(description.name, info.name);
}

template <typename Info>
void FillClassInfo2(const Vst3ClassDescription& description, Info& info) {
  // The ClassInfoW fields resolve to the TChar overloads of CopyText, so this one template also
  // fills the Unicode form.
  FillClassInfo(description, info);
  info.classFlags = description.classFlags;
  CopyText(description.subCategories, info.subCategories);
  CopyText(description.classVendor, info.vendor);
  CopyText(description.classVersion, info.version);
  CopyText(description.sdkVersion, info.sdkVersion);
}

// A function-local static exists before the first entry call, whatever the order of static
// initialisation.
std::atomic<int>& EntryCount() {
  static std::atomic<int> count{0};
  return count;
}

}  // namespace

std::mutex& Vst3Factory::ModuleMutex() {
  static std::mutex mutex;
  return mutex;
}

Vst3Factory*& Vst3Factory::Current() {
  // Not an owning pointer; Release clears it when the factory it names is deleted.
  static Vst3Factory* factory = nullptr;
  return factory;
}

Vst3Factory::~Vst3Factory() {
  if (hostContext_ != nullptr) hostContext_->Release();
}

bool Vst3Factory::IsOurClass(const char* cid) const {
  return cid != nullptr && std::memcmp(cid, description_.classId.data(), description_.classId.size()) == 0;
}

// ---- C-ABI trampolines ----------------------------------------------------------------------------------------------

TResult Vst3Factory::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  // Each of the four ids answers with the same IPluginFactory3 pointer and one added reference.
  if (UidEquals(iid, FUnknown::kIid) || UidEquals(iid, IPluginFactory::kIid) || UidEquals(iid, IPluginFactory2::kIid) ||
      UidEquals(iid, IPluginFactory3::kIid)) {
    AddRef();
    *obj = static_cast<IPluginFactory3*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

std::uint32_t Vst3Factory::AddRef() {
  return refs_.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint32_t Vst3Factory::Release() {
  // Under the module's lock, so that GetPluginFactory never hands out a factory that is being deleted.
  std::lock_guard<std::mutex> lock(ModuleMutex());
  const std::uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) {
    // Current() is cleared only while it still names this factory.
    if (Current() == this) Current() = nullptr;
    delete this;
  }
  return left;
}

TResult Vst3Factory::GetFactoryInfo(FactoryInfo* info) {
  if (info == nullptr) return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  CopyText(description_.factoryVendor, info->vendor);
  CopyText(description_.factoryUrl, info->url);
  CopyText(description_.factoryEmail, info->email);
  info->flags = description_.factoryFlags;
  return kResultOk;
}

std::int32_t Vst3Factory::CountClasses() {
  // Exactly one class, so only index 0 is valid below.
  return 1;
}

TResult Vst3Factory::GetClassInfo(std::int32_t index, ClassInfo* info) {
  if (index != 0 || info == nullptr) return kInvalidArgument;
  FillClassInfo(description_, *info);
  return kResultOk;
}

TResult Vst3Factory::GetClassInfo2(std::int32_t index, ClassInfo2* info) {
  if (index != 0 || info == nullptr) return kInvalidArgument;
  FillClassInfo2(description_, *info);
  return kResultOk;
}

TResult Vst3Factory::GetClassInfoUnicode(std::int32_t index, ClassInfoW* info) {
  if (index != 0 || info == nullptr) return kInvalidArgument;
  FillClassInfo2(description_, *info);
  return kResultOk;
}

TResult Vst3Factory::SetHostContext(FUnknown* context) {
  // The reference is added before the swap and the old one released after it. Setting the same
  // context again therefore never drops it to zero in between.
  if (context != nullptr) context->AddRef();
  FUnknown* old = nullptr;
  {
    std::lock_guard<std::mutex> lock(contextMutex_);
    old = hostContext_;
    hostContext_ = context;
  }
  if (old != nullptr) old->Release();
  return kResultOk;
}

FUnknown* Vst3Factory::TakeContext() {
  std::lock_guard<std::mutex> lock(contextMutex_);
  // Returns with a reference of the caller's own, so a concurrent SetHostContext cannot free the
  // context mid-use.
  if (hostContext_ != nullptr) hostContext_->AddRef();
  return hostContext_;
}

TResult Vst3Factory::CreateInstance(const char* cid, const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  // An unknown class id, or no create function, leaves *obj at nullptr.
  if (!IsOurClass(cid) || description_.create == nullptr) return kNoInterface;
  FUnknown* context = TakeContext();
  // A failed construction is reported as such.
  Vst3Component* component = AbiGuard(nullptr, [&]() -> Vst3Component* {
    UiLock lock(UiMutex());
    // The create function gets nullptr, not the host context; the context goes only to the
    // component.
    std::unique_ptr<Plugin> plugin = description_.create(nullptr);
    return plugin ? new Vst3Component(std::move(plugin), context) : nullptr;
  });
  // The component added its own reference in its constructor, so the one from TakeContext is
  // dropped here on every path.
  if (context != nullptr) context->Release();
  // A null plug-in, an exception or a failed allocation are all reported as kOutOfMemory.
  if (component == nullptr) return kOutOfMemory;
  const TResult result = component->QueryInterface(iid, obj);
  // Drops the initial reference: an unknown iid deletes the component here, and a known one leaves
  // it owned only by the caller.
  component->Release();
  return result;
}

// ---- the module -----------------------------------------------------------------------------------------------------

IPluginFactory* Vst3GetPluginFactory(const Vst3ClassDescription& description) {
  std::lock_guard<std::mutex> lock(Vst3Factory::ModuleMutex());
  Vst3Factory*& factory = Vst3Factory::Current();
  if (factory != nullptr) {
    factory->AddRef();
  } else {
    // With nothrow a failed allocation returns nullptr and leaves Current() empty, so the next
    // call tries again.
    factory = new (std::nothrow) Vst3Factory(description);
  }
  return factory;
}

bool Vst3ModuleEntry() {
  EntryCount().fetch_add(1);
  return true;
}

bool Vst3ModuleExit() {
  // compare_exchange_weak reloads count on failure, so concurrent exits each take exactly one, and
  // none goes below zero.
  int count = EntryCount().load();
  while (count > 0) {
    if (EntryCount().compare_exchange_weak(count, count - 1)) return true;
  }
  return false;
}

}  // namespace fw
