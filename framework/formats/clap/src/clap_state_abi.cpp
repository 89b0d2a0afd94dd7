// C-ABI trampolines of "clap.state", "clap.latency" and "clap.timer-support".
#include "clap_extensions.h"
#include "clap_wrapper.h"
#include "fw/abi_guard.h"

namespace fw {

using namespace clap_abi;

namespace {

// A null stream fails at once; writing the state itself is left to the wrapper.
bool Save(const clap_abi::Plugin* plugin, const OStream* stream) {
  return stream != nullptr && AbiGuard(false, [&] { return ClapWrapper::From(plugin)->SaveState(*stream); });
}

bool Load(const clap_abi::Plugin* plugin, const IStream* stream) {
  return stream != nullptr && AbiGuard(false, [&] { return ClapWrapper::From(plugin)->LoadState(*stream); });
}

// A failed call reports 0 samples of latency.
std::uint32_t LatencyGet(const clap_abi::Plugin* plugin) {
  return AbiGuard(0u, [&] { return ClapWrapper::From(plugin)->Latency(); });
}
// Both the idle timer and the editor timer come through this one entry point.
void OnTimer(const clap_abi::Plugin* plugin, Id timerId) {
  AbiGuard([&] { ClapWrapper::From(plugin)->OnTimer(timerId); });
}

}  // namespace

// Save and load stay paired in the order of the table.
const PluginState kClapState{Save, Load};
const PluginLatency kClapLatency{LatencyGet};
const PluginTimerSupport kClapTimerSupport{OnTimer};

}  // namespace fw
