// The host's run loop on Linux: file-descriptor and timer callbacks on the host's main thread. Found by
// QueryInterface on the IPlugFrame, or on the context given to IPluginFactory3::SetHostContext.
#pragma once

#include <cstdint>

#include "vst3_abi/funknown.h"

namespace vst3_abi {

using FileDescriptor = int;
using TimerInterval = std::uint64_t;  // milliseconds

// Implemented by the plug-in. [main-thread]
class IEventHandler : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

  virtual void OnFdIsSet(FileDescriptor fd) = 0;  // slot 3

 protected:
  ~IEventHandler() = default;
};

// Implemented by the plug-in. [main-thread]
class ITimerHandler : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

  virtual void OnTimer() = 0;  // slot 3

 protected:
  ~ITimerHandler() = default;
};

// Implemented by the host. [main-thread] Handlers are kept referenced until unregistered.
class IRunLoop : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);

  virtual TResult RegisterEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;  // slot 3
  virtual TResult UnregisterEventHandler(IEventHandler* handler) = 0;                  // slot 4
  virtual TResult RegisterTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;  // slot 5, > 0 ms
  virtual TResult UnregisterTimer(ITimerHandler* handler) = 0;                         // slot 6

 protected:
  ~IRunLoop() = default;
};

}  // namespace vst3_abi
