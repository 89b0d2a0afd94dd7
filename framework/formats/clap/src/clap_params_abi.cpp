// C-ABI trampolines of "clap.params".
#include "clap_extensions.h"
#include "clap_wrapper.h"
#include "fw/abi_guard.h"

namespace fw {

using namespace clap_abi;

namespace {

// AbiGuard is given 0 as its fallback, so the host then sees no parameters.
std::uint32_t Count(const clap_abi::Plugin* plugin) {
  return AbiGuard(0u, [&] { return ClapWrapper::From(plugin)->ParamCount(); });
}

// A null `info` is answered with false before the wrapper is reached.
bool GetInfo(const clap_abi::Plugin* plugin, std::uint32_t index, ParamInfo* info) {
  return info != nullptr && AbiGuard(false, [&] { return ClapWrapper::From(plugin)->ParamInfo(index, *info); });
}

bool GetValue(const clap_abi::Plugin* plugin, Id id, double* value) {
  return value != nullptr && AbiGuard(false, [&] { return ClapWrapper::From(plugin)->ParamValue(id, *value); });
}

// `out` and `capacity` go through unchanged for the wrapper to fill.
bool ValueToText(const clap_abi::Plugin* plugin, Id id, double value, char* out, std::uint32_t capacity) {
  return AbiGuard(false, [&] { return ClapWrapper::From(plugin)->ValueToText(id, value, out, capacity); });
}

bool TextToValue(const clap_abi::Plugin* plugin, Id id, const char* text, double* value) {
  return value != nullptr && AbiGuard(false, [&] { return ClapWrapper::From(plugin)->TextToValue(id, text, *value); });
}

// Both event lists are passed as they come, null included.
void Flush(const clap_abi::Plugin* plugin, const InputEvents* in, const OutputEvents* out) {
  AbiGuard([&] { ClapWrapper::From(plugin)->Flush(in, out); });
}

}  // namespace

// The functions appear in the order of the table's fields.
const PluginParams kClapParams{Count, GetInfo, GetValue, ValueToText, TextToValue, Flush};

}  // namespace fw
