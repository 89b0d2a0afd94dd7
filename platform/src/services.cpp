/*
 * Routes every platform call to the installed services, else the real ones; each Install bumps a
 * generation so that callers can tell which services gave an answer.
 */
#include "platform/services.h"

#include <atomic>
#include <utility>

namespace platform {
namespace {
std::atomic<Services*> installed{nullptr};
std::atomic<std::uint64_t> generation{0};
}  // namespace

Services& Services::Current() {
  Services* s = installed.load(std::memory_order_acquire);
  return s != nullptr ? *s : RealServices();
}

void Services::Install(Services* services) {
  installed.store(services, std::memory_order_release);
  generation.fetch_add(1, std::memory_order_acq_rel);
}

std::uint64_t Services::InstallGeneration() { return generation.load(std::memory_order_acquire); }

std::string Services::UserInterfaceLanguage() {
  // The first non-empty value of LC_ALL, LC_MESSAGES and LANG, read through this object's GetEnv;
  // empty when none is set.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::optional<std::string> value = GetEnv(name);
    if (value && !value->empty()) return std::move(*value);
  }
  return {};
}

}  // namespace platform
