// The host's identity and object factory, queried from the context passed to IPluginBase::Initialize.
#pragma once

#include "vst3_abi/funknown.h"

namespace vst3_abi {

// [main-thread]
class IHostApplication : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

  virtual TResult GetName(TChar* string128) = 0;  // slot 3, UTF-16
  // slot 4. Host objects: (IMessage, IMessage) and (IAttributeList, IAttributeList).
  virtual TResult CreateInstance(const char* cid, const char* iid, void** obj) = 0;

 protected:
  ~IHostApplication() = default;
};

}  // namespace vst3_abi
