#include "platform/app_data.h"

#include <optional>

#include "platform/services.h"

namespace platform {

std::string AppDataFolder(std::string_view vendor, std::string_view product) {
  // Only an unset APPDATA means "no folder"; an empty one is taken as it stands.
  const std::optional<std::string> appData = Services::Current().GetEnv("APPDATA");
  if (!appData) return {};
  return JoinPath(JoinPath(*appData, vendor), product);
}

}  // namespace platform
