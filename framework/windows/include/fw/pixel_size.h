#pragma once
// The pixel size of an editor window: its design size times its scale, rounded up, at least one pixel.
// [thread-safe]

#include <algorithm>
#include <cmath>

namespace fw {

inline int WindowPixelSize(int design, float scale) {
  return std::max(1, static_cast<int>(std::ceil(static_cast<float>(design) * scale - 1e-4f)));
}

}  // namespace fw
