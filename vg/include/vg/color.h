#pragma once
// Colours as the drawing code names them: straight (not premultiplied) RGBA with channels in 0..1.
// [thread-safe]: plain values.

#include <cstdint>

namespace vg {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

// A colour from four 8-bit channels; three channels mean alpha 255.
constexpr Color Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
          static_cast<float>(a) / 255.0f};
}
constexpr Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Rgba(r, g, b, 255); }

// A colour from channels in 0..1.
constexpr Color Rgbaf(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// The same colour with another alpha (8-bit, or 0..1).
constexpr Color WithAlpha(Color c, std::uint8_t a) { return {c.r, c.g, c.b, static_cast<float>(a) / 255.0f}; }
constexpr Color WithAlphaf(Color c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace vg
