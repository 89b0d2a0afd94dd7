/*
 * Builds the registrations once, in a function-local static array, and returns a span over it that
 * stays valid for the whole process.
 */
#include <array>

#include "resources/fonts.h"

namespace resources {

std::span<const EmbeddedFont> EditorFonts() {
  static const std::array<EmbeddedFont, 4> kFonts{{
      {"Michroma", MichromaRegular()},
      {"Saira", SairaMedium()},
      {"SairaMedium", SairaMedium()},
      {"Rajdhani", RajdhaniSemiBold()},
  }};
  return kFonts;
}

}  // namespace resources
