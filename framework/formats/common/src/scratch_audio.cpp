#include "fw/formats/scratch_audio.h"

namespace fw {

void ScratchAudio::Prepare(int maxInputs, int maxOutputs, int maxFrames) {
  maxInputs_ = std::clamp(maxInputs, 0, kMaxChannels);
  maxOutputs_ = std::clamp(maxOutputs, 0, kMaxChannels);
  maxFrames_ = std::max(maxFrames, 0);
  const auto frames = static_cast<std::size_t>(maxFrames_);
  storage_.assign(static_cast<std::size_t>(maxInputs_ + maxOutputs_) * frames, 0.0);
  for (int c = 0; c < kMaxChannels; ++c) {
    in_[c] = c < maxInputs_ ? storage_.data() + static_cast<std::size_t>(c) * frames : nullptr;
    out_[c] = c < maxOutputs_ ? storage_.data() + static_cast<std::size_t>(maxInputs_ + c) * frames : nullptr;
  }
}

}  // namespace fw
