#include "blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vg::detail {

BoxRadii BoxRadiiForSigma(float sigma) {
  BoxRadii radii;
  if (!(sigma > 0.0f)) return radii;
  // Three boxes of widths wl or wl + 2 whose variances add up to sigma^2 (a box of width w has variance (w^2-1)/12).
  constexpr int kPasses = 3;
  const double variance = static_cast<double>(sigma) * sigma;
  const double ideal = std::sqrt(12.0 * variance / kPasses + 1.0);
  int wl = static_cast<int>(std::floor(ideal));
  if (wl % 2 == 0) --wl;
  wl = std::max(wl, 1);
  const int wu = wl + 2;
  const double m = (12.0 * variance - kPasses * wl * wl - 4.0 * kPasses * wl - 3.0 * kPasses) / (-4.0 * wl - 4.0);
  const int smaller = std::clamp(static_cast<int>(std::lround(m)), 0, kPasses);
  for (int i = 0; i < kPasses; ++i) radii.r[i] = ((i < smaller ? wl : wu) - 1) / 2;
  return radii;
}

float GlowSigma(float blur) {
  if (!(blur > 0.0f)) return 0.0f;
  // The glow's spread follows the classic text-blur of immediate-mode vector renderers: an exponential filter whose
  // decay is set so that most of it lies within `blur` pixels, run forwards and backwards twice.
  const double decay = std::exp(-2.3 / (blur * 0.57735 + 1.0));
  return static_cast<float>(2.0 * std::sqrt(decay) / (1.0 - decay));
}

namespace {

// One box pass along a line of `count` values `step` apart, from `in` to `out`.
void BoxLine(const std::uint8_t* in, std::uint8_t* out, int count, std::ptrdiff_t step, int radius) {
  const int width = 2 * radius + 1;
  const std::uint32_t scale = (1u << 24) / static_cast<std::uint32_t>(width);
  std::uint32_t sum = 0;
  for (int i = 0; i < std::min(radius, count); ++i) sum += in[i * step];
  for (int i = 0; i < count; ++i) {
    const int add = i + radius;
    if (add < count) sum += in[add * step];
    out[i * step] = static_cast<std::uint8_t>((sum * scale + (1u << 23)) >> 24);
    const int remove = i - radius;
    if (remove >= 0) sum -= in[remove * step];
  }
}

}  // namespace

void BoxBlurA8(std::uint8_t* pixels, int width, int height, int stride, const BoxRadii& radii,
               std::vector<std::uint8_t>& scratch) {
  if (width <= 0 || height <= 0) return;
  const auto rowBytes = static_cast<std::size_t>(stride);
  scratch.resize(rowBytes * static_cast<std::size_t>(height));
  std::uint8_t* a = pixels;
  std::uint8_t* b = scratch.data();
  int passes = 0;
  for (int radius : radii.r) {
    if (radius <= 0) continue;
    for (int y = 0; y < height; ++y) {
      BoxLine(a + static_cast<std::ptrdiff_t>(y) * stride, b + static_cast<std::ptrdiff_t>(y) * stride, width, 1,
              radius);
    }
    std::swap(a, b);
    ++passes;
  }
  for (int radius : radii.r) {
    if (radius <= 0) continue;
    for (int x = 0; x < width; ++x) BoxLine(a + x, b + x, height, stride, radius);
    std::swap(a, b);
    ++passes;
  }
  if (passes % 2 != 0) std::memcpy(pixels, scratch.data(), rowBytes * static_cast<std::size_t>(height));
}

}  // namespace vg::detail
