#pragma once
// The timer handler the wrapper registers with the host's run loop. A COM object of its own (the host keeps a
// reference while it is registered), pointing back at the wrapper until the wrapper detaches it.
//
// [main-thread] OnTimer comes from the host's run loop; Detach from the wrapper. Reference counting [thread-safe].

#include <atomic>
#include <cstdint>

#include "vst3_abi/linux_run_loop.h"

namespace fw {

class Vst3Plugin;

class Vst3IdleTimer final : public vst3_abi::ITimerHandler {
 public:
  explicit Vst3IdleTimer(Vst3Plugin* owner) : owner_(owner) {}

  void Detach() { owner_.store(nullptr); }

  // ---- C-ABI trampolines: FUnknown and ITimerHandler
  vst3_abi::TResult QueryInterface(const char* iid, void** obj) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  void OnTimer() override;

 private:
  ~Vst3IdleTimer() = default;

  std::atomic<std::uint32_t> refs_{1};
  std::atomic<Vst3Plugin*> owner_;
};

}  // namespace fw
