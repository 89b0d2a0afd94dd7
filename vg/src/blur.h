#pragma once
// A Gaussian-like blur of an 8-bit alpha mask by three box passes in each direction, for the glow of blurred text.

#include <cstdint>
#include <vector>

namespace vg::detail {

// The three box radii whose repeated application approximates a Gaussian of standard deviation sigma (pixels).
struct BoxRadii {
  int r[3] = {0, 0, 0};
  int Total() const { return r[0] + r[1] + r[2]; }
};
BoxRadii BoxRadiiForSigma(float sigma);

// Blurs width x height bytes (rows `stride` apart) in place; pixels beyond the edges count as 0. `scratch` is reused
// between calls.
void BoxBlurA8(std::uint8_t* pixels, int width, int height, int stride, const BoxRadii& radii,
               std::vector<std::uint8_t>& scratch);

// The spread of a text glow of `blur` device pixels, as a Gaussian sigma in device pixels.
float GlowSigma(float blur);

}  // namespace vg::detail
