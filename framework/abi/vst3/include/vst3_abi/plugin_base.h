// The initialise / terminate pair shared by the component and the edit controller.
#pragma once

#include "vst3_abi/funknown.h"

namespace vst3_abi {

// [main-thread]
class IPluginBase : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

  // slot 3. `context` is the host's; query IHostApplication from it. A failure means the host releases the object
  // without Terminate.
  virtual TResult Initialize(FUnknown* context) = 0;
  // slot 4. Releases every host interface. The object must accept Initialize again afterwards.
  virtual TResult Terminate() = 0;

 protected:
  ~IPluginBase() = default;
};
static_assert(sizeof(IPluginBase) == sizeof(void*));

}  // namespace vst3_abi
