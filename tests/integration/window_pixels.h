#pragma once
// What the host's window shows of an editor, for tests that wait until the editor has drawn or changed.

#include <algorithm>
#include <cstdint>

#include "x11_parent.h"

namespace integration {

// The editor has drawn into the host's window: far more than one colour shows.
inline bool Drawn(const kvhost::X11Parent& parent) {
  const kvhost::X11Parent::Image image = parent.Capture();
  if (image.pixels.empty()) return false;
  const std::uint32_t first = image.pixels.front();
  return std::count_if(image.pixels.begin(), image.pixels.end(), [first](std::uint32_t p) { return p != first; }) >
         10000;
}

}  // namespace integration
