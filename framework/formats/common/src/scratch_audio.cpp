/*
 * Keeps one block of double-precision scratch buffers for a plug-in's inputs and outputs and
 * converts sample runs between float and double. Prepare clamps the sizes, allocates the block and
 * points each channel into it. An output whose index also has an input shares that input's buffer,
 * so those channels are processed in place.
 */
#include "fw/formats/scratch_audio.h"

namespace fw {

void ScratchAudio::Prepare(int maxInputs, int maxOutputs, int maxFrames) {
  maxInputs_ = std::clamp(maxInputs, 0, kMaxChannels);
  maxOutputs_ = std::clamp(maxOutputs, 0, kMaxChannels);
  maxFrames_ = std::clamp(maxFrames, 0, kSliceFrames);
  const auto frames = static_cast<std::size_t>(maxFrames_);
  // Example: 2 inputs, 4 outputs and 256 frames give 6 × 256 = 1536 doubles. Outputs 0 and 1 alias
  // inputs 0 and 1, and outputs 2 and 3 start at (2+2)×256 and (2+3)×256.
  const std::size_t size = static_cast<std::size_t>(maxInputs_ + maxOutputs_) * frames;
  // The storage is reassigned, and so zeroed, only when the total size changes; otherwise the old
  // samples stay.
  if (storage_.size() != size) storage_.assign(size, 0.0);
  for (int c = 0; c < kMaxChannels; ++c) {
    in_[c] = c < maxInputs_ ? storage_.data() + static_cast<std::size_t>(c) * frames : nullptr;
    outOnly_[c] = c < maxOutputs_ ? storage_.data() + static_cast<std::size_t>(maxInputs_ + c) * frames : nullptr;
    out_[c] = c < maxOutputs_ ? (c < maxInputs_ ? in_[c] : outOnly_[c]) : nullptr;
  }
}

// Plain loops over restrict-qualified pointers: the compiler turns them into vector conversions.
void ScratchAudio::Convert(const float* src, double* dst, int n) noexcept {
  const float* __restrict s = src;
  double* __restrict d = dst;
  for (int i = 0; i < n; ++i) d[i] = static_cast<double>(s[i]);
}

void ScratchAudio::Convert(const double* src, double* dst, int n) noexcept {
  // Equal pointers mean in-place data with nothing to copy, and a negative count copies nothing.
  if (src != dst) std::memcpy(dst, src, sizeof(double) * static_cast<std::size_t>(std::max(n, 0)));
}

void ScratchAudio::Convert(const double* src, float* dst, int n) noexcept {
  const double* __restrict s = src;
  float* __restrict d = dst;
  for (int i = 0; i < n; ++i) d[i] = static_cast<float>(s[i]);
}

}  // namespace fw
