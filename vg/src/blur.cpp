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

// Fixed-point reciprocal of a box width: (sum * scale) >> 16 averages without a division per pixel.
std::uint32_t Reciprocal(int radius) { return (1u << 16) / static_cast<std::uint32_t>(2 * radius + 1); }

// One box pass along a row, from `in` to `out`; values beyond the ends count as 0.
void BoxRow(const std::uint8_t* in, std::uint8_t* out, int count, int radius) {
  const std::uint32_t scale = Reciprocal(radius);
  std::uint32_t sum = 0;
  for (int i = 0; i < std::min(radius, count); ++i) sum += in[i];
  for (int i = 0; i < count; ++i) {
    if (i + radius < count) sum += in[i + radius];
    out[i] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255u, (sum * scale + (1u << 15)) >> 16));
    if (i - radius >= 0) sum -= in[i - radius];
  }
}

// One box pass down all columns at once (a running sum per column), from `in` to `out`.
void BoxColumns(const std::uint8_t* in, std::uint8_t* out, int width, int height, int stride, int radius,
                std::vector<std::uint32_t>& sums) {
  const std::uint32_t scale = Reciprocal(radius);
  sums.assign(static_cast<std::size_t>(width), 0);
  std::uint32_t* s = sums.data();
  auto row = [&](const std::uint8_t* base, int y) { return base + static_cast<std::ptrdiff_t>(y) * stride; };
  for (int y = 0; y < std::min(radius, height); ++y) {
    const std::uint8_t* r = row(in, y);
    for (int x = 0; x < width; ++x) s[x] += r[x];
  }
  for (int y = 0; y < height; ++y) {
    if (y + radius < height) {
      const std::uint8_t* add = row(in, y + radius);
      for (int x = 0; x < width; ++x) s[x] += add[x];
    }
    std::uint8_t* o = out + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      o[x] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255u, (s[x] * scale + (1u << 15)) >> 16));
    }
    if (y - radius >= 0) {
      const std::uint8_t* remove = row(in, y - radius);
      for (int x = 0; x < width; ++x) s[x] -= remove[x];
    }
  }
}

}  // namespace

void BoxBlurA8(std::uint8_t* pixels, int width, int height, int stride, const BoxRadii& radii,
               std::vector<std::uint8_t>& scratch) {
  if (width <= 0 || height <= 0) return;
  const auto bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  scratch.resize(bytes);
  std::uint8_t* a = pixels;
  std::uint8_t* b = scratch.data();
  int passes = 0;
  for (int radius : radii.r) {
    if (radius <= 0) continue;
    for (int y = 0; y < height; ++y) {
      BoxRow(a + static_cast<std::ptrdiff_t>(y) * stride, b + static_cast<std::ptrdiff_t>(y) * stride, width, radius);
    }
    std::swap(a, b);
    ++passes;
  }
  std::vector<std::uint32_t> sums;
  for (int radius : radii.r) {
    if (radius <= 0) continue;
    BoxColumns(a, b, width, height, stride, radius, sums);
    std::swap(a, b);
    ++passes;
  }
  if (passes % 2 != 0) std::memcpy(pixels, scratch.data(), bytes);
}

}  // namespace vg::detail
