// The module's factory: factory and class information, instance creation, the host context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vst3_abi/funknown.h"

namespace vst3_abi {

// Each size is an element count of a fixed array. The char arrays take that many bytes. The TChar
// arrays in ClassInfoW take twice as many, so name[kNameSize] there is 128 bytes.
inline constexpr std::size_t kVendorSize = 64;
inline constexpr std::size_t kUrlSize = 256;
inline constexpr std::size_t kEmailSize = 128;
inline constexpr std::size_t kNameSize = 64;
inline constexpr std::size_t kCategorySize = 32;
inline constexpr std::size_t kSubCategoriesSize = 128;
inline constexpr std::size_t kVersionSize = 64;

// FactoryInfo::flags
inline constexpr std::int32_t kFactoryNoFlags = 0;
// These bits go in FactoryInfo::flags. Bit 2 has no constant here, so
// kFactoryComponentNonDiscardable is 8 and kFactoryUnicode is 16.
inline constexpr std::int32_t kFactoryClassesDiscardable = 1 << 0;
inline constexpr std::int32_t kFactoryLicenseCheck = 1 << 1;
inline constexpr std::int32_t kFactoryComponentNonDiscardable = 1 << 3;
inline constexpr std::int32_t kFactoryUnicode = 1 << 4;

// This is the largest std::int32_t. It is used as a cardinality to say the class allows any number
// of instances.
inline constexpr std::int32_t kManyInstances = 0x7FFFFFFF;  // class cardinality

// Class categories
inline constexpr const char* kAudioEffectClass = "Audio Module Class";
inline constexpr const char* kComponentControllerClass = "Component Controller Class";

// ClassInfo2 / ClassInfoW::classFlags
inline constexpr std::uint32_t kClassDistributable = 1u << 0;
inline constexpr std::uint32_t kClassSimpleModeSupported = 1u << 1;

// The three char arrays fill 64 + 256 + 128 = 448 bytes. The 4-byte flags field then ends the
// struct at 452, with no padding because alignment is 4.
struct FactoryInfo {
  char vendor[kVendorSize];
  char url[kUrlSize];
  char email[kEmailSize];
  std::int32_t flags;
};
static_assert(sizeof(FactoryInfo) == 452 && alignof(FactoryInfo) == 4);
static_assert(offsetof(FactoryInfo, url) == 64 && offsetof(FactoryInfo, email) == 320 &&
              offsetof(FactoryInfo, flags) == 448);

// cid holds the 16 raw id bytes in the same order MakeUid produces. The arrays fill 16 + 4 + 32 +
// 64 = 116 bytes, with no padding.
struct ClassInfo {
  char cid[16];
  std::int32_t cardinality;
  char category[kCategorySize];
  char name[kNameSize];
};
static_assert(sizeof(ClassInfo) == 116 && alignof(ClassInfo) == 4);
static_assert(offsetof(ClassInfo, cardinality) == 16 && offsetof(ClassInfo, category) == 20 &&
              offsetof(ClassInfo, name) == 52);

// The first four fields repeat ClassInfo's layout byte for byte, so classFlags starts at 116,
// which is sizeof(ClassInfo). The rest follow: 120 + 128 = 248 for vendor, then 312, 376, and an
// end at 440.
struct ClassInfo2 {
  char cid[16];
  std::int32_t cardinality;
  char category[kCategorySize];
  char name[kNameSize];
  std::uint32_t classFlags;
  char subCategories[kSubCategoriesSize];  // "|"-separated, e.g. "Fx|Analyzer"
  char vendor[kVendorSize];                // empty: the factory's vendor
  char version[kVersionSize];              // "major.minor.sub.build"
  char sdkVersion[kVersionSize];           // "VST 3.x.y"
};
static_assert(sizeof(ClassInfo2) == 440 && alignof(ClassInfo2) == 4);
static_assert(offsetof(ClassInfo2, cardinality) == 16 && offsetof(ClassInfo2, category) == 20 &&
              offsetof(ClassInfo2, name) == 52 && offsetof(ClassInfo2, classFlags) == 116 &&
              offsetof(ClassInfo2, subCategories) == 120 && offsetof(ClassInfo2, vendor) == 248 &&
              offsetof(ClassInfo2, version) == 312 && offsetof(ClassInfo2, sdkVersion) == 376);

// The UTF-16 form; category and subCategories stay 8-bit.
struct ClassInfoW {
  char cid[16];
  std::int32_t cardinality;
  char category[kCategorySize];
  TChar name[kNameSize];
  std::uint32_t classFlags;
  char subCategories[kSubCategoriesSize];
  TChar vendor[kVendorSize];
  TChar version[kVersionSize];
  TChar sdkVersion[kVersionSize];
};
// Because name holds 64 two-byte TChars, classFlags moves to 52 + 128 = 180. vendor at 312,
// version at 440 and sdkVersion at 568 each advance by 128 bytes, ending at 696.
static_assert(sizeof(ClassInfoW) == 696 && alignof(ClassInfoW) == 4);
static_assert(offsetof(ClassInfoW, cardinality) == 16 && offsetof(ClassInfoW, category) == 20 &&
              offsetof(ClassInfoW, name) == 52 && offsetof(ClassInfoW, classFlags) == 180 &&
              offsetof(ClassInfoW, subCategories) == 184 && offsetof(ClassInfoW, vendor) == 312 &&
              offsetof(ClassInfoW, version) == 440 && offsetof(ClassInfoW, sdkVersion) == 568);

// [main-thread] (scanning and instantiation)
class IPluginFactory : public FUnknown {
 public:
  // Every kIid is built with MakeUid's default order, so a build compares against its own
  // platform's byte layout.
  static constexpr Uid kIid = MakeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

  virtual TResult GetFactoryInfo(FactoryInfo* info) = 0;                // slot 3
  virtual std::int32_t CountClasses() = 0;                              // slot 4
  // A valid index runs from 0 to CountClasses() - 1.
  virtual TResult GetClassInfo(std::int32_t index, ClassInfo* info) = 0;  // slot 5, kInvalidArgument past the end
  // slot 6. `cid` and `iid` point at 16 id bytes. Returns the interface with one reference owned by the caller.
  virtual TResult CreateInstance(const char* cid, const char* iid, void** obj) = 0;

 protected:
  ~IPluginFactory() = default;
};

// Single inheritance appends GetClassInfo2 as slot 7 after the six slots of IPluginFactory. A host
// reaches it by asking the factory for this kIid.
class IPluginFactory2 : public IPluginFactory {
 public:
  static constexpr Uid kIid = MakeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

  virtual TResult GetClassInfo2(std::int32_t index, ClassInfo2* info) = 0;  // slot 7

 protected:
  ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  static constexpr Uid kIid = MakeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

  // It takes the same index range as GetClassInfo and fills the UTF-16 form.
  virtual TResult GetClassInfoUnicode(std::int32_t index, ClassInfoW* info) = 0;  // slot 8
  // slot 9. May come before any instance exists; on Linux the context may answer IRunLoop.
  virtual TResult SetHostContext(FUnknown* context) = 0;

 protected:
  ~IPluginFactory3() = default;
};
// Holding only a vtable pointer confirms the chain added no data members.
static_assert(sizeof(IPluginFactory3) == sizeof(void*));

}  // namespace vst3_abi
