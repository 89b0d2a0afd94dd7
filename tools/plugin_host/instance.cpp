/*
 * Looks a parameter up by exact name first, and only when no name matches, by the text parsed as a
 * number and compared with each id.
 */
#include "instance.h"

#include "text.h"

namespace kvhost {

std::optional<ParamInfo> Instance::FindParam(std::string_view idOrName) {
  const auto params = Params();
  for (const auto& p : params) {
    if (p.name == idOrName) return p;
  }
  if (const auto number = ParseNumber(idOrName)) {
    for (const auto& p : params) {
      if (static_cast<double>(p.id) == *number) return p;
    }
  }
  return std::nullopt;
}

}  // namespace kvhost
