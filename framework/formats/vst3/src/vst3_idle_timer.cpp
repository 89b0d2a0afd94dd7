/*
 * A reference-counted timer handler for the host's run loop. OnTimer forwards each tick to the
 * owner's TickIdle inside AbiGuard. Once Detach has stored null, ticks the host still delivers are
 * ignored.
 */
#include "vst3_idle_timer.h"

#include "fw/abi_guard.h"
#include "vst3_plugin.h"

namespace fw {

using namespace vst3_abi;

// ---- C-ABI trampolines ----------------------------------------------------------------------------------------------

TResult Vst3IdleTimer::QueryInterface(const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (UidEquals(iid, FUnknown::kIid) || UidEquals(iid, ITimerHandler::kIid)) {
    AddRef();
    *obj = static_cast<ITimerHandler*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

std::uint32_t Vst3IdleTimer::AddRef() {
  return refs_.fetch_add(1) + 1;
}

std::uint32_t Vst3IdleTimer::Release() {
  const std::uint32_t left = refs_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

void Vst3IdleTimer::OnTimer() {
  // The owner is loaded once, so a single tick works with one value even if Detach races it.
  if (Vst3Plugin* owner = owner_.load()) AbiGuard([owner] { owner->TickIdle(); });
}

}  // namespace fw
