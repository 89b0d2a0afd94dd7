#pragma once
// The double-precision channel buffers between a host's audio and the plug-in, which processes doubles. Hosts hand
// floats (or doubles with missing channel pointers); the samples are converted through these buffers, in slices no
// longer than the prepared size (at most kSliceFrames), so a host block longer than announced is still processed
// whole. The buffers are small and made once: an instance costs little memory and its activation clears nothing,
// whatever block size the host announces, and the rare conversion pays one call of the plug-in per slice. The plug-in gets
// them in place (output channel c in input channel c's buffer, as hosts often do), which spares a pass-through
// plug-in its copy. A plug-in with a float path (ProcessBlockFloat) gets 32-bit host buffers directly instead.
//
// [main-thread] Prepare (allocates; only while the instance is inactive). [audio-thread] Process: no allocation, no
// lock, no system call.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "fw/plugin.h"

namespace fw {

class ScratchAudio {
 public:
  static constexpr int kMaxChannels = 8;
  // The longest slice the conversions hand to the plug-in.
  static constexpr int kSliceFrames = 128;

  // Room for min(maxFrames, kSliceFrames) samples on up to maxInputs input and maxOutputs output channels (each
  // capped at kMaxChannels). Allocates only when that room changes.
  void Prepare(int maxInputs, int maxOutputs, int maxFrames);
  int MaxFrames() const noexcept { return maxFrames_; }
  int MaxInputs() const noexcept { return maxInputs_; }
  int MaxOutputs() const noexcept { return maxOutputs_; }

  // Runs the plug-in's audio for one host block. `inputs` may be nullptr (no input), as may any channel pointer: a
  // missing input channel reads as silence, a missing output channel is skipped. Channels beyond the prepared counts
  // are not given to the plug-in; such output channels are cleared.
  template <typename InSample, typename OutSample>
  void Process(Plugin& plugin, const InSample* const* inputs, int nInputs, OutSample* const* outputs, int nOutputs,
               int nFrames) noexcept;

 private:
  // Conversions of n samples (compiled for speed in scratch_audio.cpp).
  static void Convert(const float* src, double* dst, int n) noexcept;
  static void Convert(const double* src, double* dst, int n) noexcept;
  static void Convert(const double* src, float* dst, int n) noexcept;

  template <typename Sample>
  static bool AllPresent(const Sample* const* channels, int n) noexcept {
    if (n > 0 && channels == nullptr) return false;
    for (int c = 0; c < n; ++c) {
      if (channels[c] == nullptr) return false;
    }
    return true;
  }

  std::vector<double> storage_;
  double* in_[kMaxChannels] = {};
  double* out_[kMaxChannels] = {};      // in_[c] where there is an input channel c: in place
  double* outOnly_[kMaxChannels] = {};  // the output channels' own buffers

  int maxInputs_ = 0;
  int maxOutputs_ = 0;
  int maxFrames_ = 0;
};

template <typename InSample, typename OutSample>
void ScratchAudio::Process(Plugin& plugin, const InSample* const* inputs, int nInputs, OutSample* const* outputs,
                           int nOutputs, int nFrames) noexcept {
  if (nFrames <= 0 || nOutputs <= 0 || outputs == nullptr) return;
  if (inputs == nullptr) nInputs = 0;
  const int nIn = std::clamp(nInputs, 0, maxInputs_);
  const int nOut = std::min(nOutputs, maxOutputs_);
  for (int c = nOut; c < nOutputs; ++c) {
    if (outputs[c] != nullptr) std::memset(outputs[c], 0, sizeof(OutSample) * static_cast<std::size_t>(nFrames));
  }
  if (nOut <= 0) return;

  // The plug-in's own sample type with every channel present: no copy at all.
  if constexpr (std::is_same_v<InSample, double> && std::is_same_v<OutSample, double>) {
    if (AllPresent(inputs, nIn) && AllPresent(outputs, nOut)) {
      plugin.ProcessAudio(inputs, nIn, outputs, nOut, nFrames);
      return;
    }
  }
  // Floats both ways with every channel present: a plug-in with a float path takes the host's buffers as they are.
  if constexpr (std::is_same_v<InSample, float> && std::is_same_v<OutSample, float>) {
    if (AllPresent(inputs, nIn) && AllPresent(outputs, nOut) &&
        plugin.ProcessAudioFloat(inputs, nIn, outputs, nOut, nFrames)) {
      return;
    }
  }
  if (maxFrames_ <= 0) {
    for (int c = 0; c < nOut; ++c) {
      if (outputs[c] != nullptr) std::memset(outputs[c], 0, sizeof(OutSample) * static_cast<std::size_t>(nFrames));
    }
    return;
  }
  for (int start = 0; start < nFrames; start += maxFrames_) {
    const int n = std::min(maxFrames_, nFrames - start);
    // Every input is read before any output is written: hosts may process in place.
    for (int c = 0; c < nIn; ++c) {
      if (inputs[c] == nullptr) {
        std::fill(in_[c], in_[c] + n, 0.0);
      } else {
        Convert(inputs[c] + start, in_[c], n);
      }
    }
    double* const* out = out_;
    if (nIn == 0) {
      // Without inputs the output buffers are the plug-in's alone.
      out = outOnly_;
    }
    plugin.ProcessAudio(in_, nIn, out, nOut, n);
    for (int c = 0; c < nOut; ++c) {
      if (outputs[c] != nullptr) Convert(out[c], outputs[c] + start, n);
    }
  }
}

}  // namespace fw
