#include "platform/app_data.h"

#include <optional>

#include "platform/services.h"

namespace platform {

std::string AppDataFolder(std::string_view vendor, std::string_view product) {
  Services& services = Services::Current();
  std::string base;
  // The XDG rules: an unset, empty or relative XDG_CONFIG_HOME means the default folder under HOME.
  const std::optional<std::string> configHome = services.GetEnv("XDG_CONFIG_HOME");
  if (configHome && !configHome->empty() && configHome->front() == '/') {
    base = *configHome;
  } else {
    const std::optional<std::string> home = services.GetEnv("HOME");
    if (!home || home->empty()) return {};
    base = *home + "/.config";
  }
  return JoinPath(JoinPath(base, vendor), product);
}

}  // namespace platform
