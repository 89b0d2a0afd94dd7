// The audio path: real-time code. No allocation, no lock, no system call.
#include <cstring>

#include "korvelin/korvelin.h"

namespace korvelin {

namespace {

// Audio passes through untouched, in either sample type: output channel i is input channel i (the last input for
// outputs beyond the inputs), silence without inputs.
template <typename Sample>
void PassThrough(const Sample* const* inputs, int nIn, Sample* const* outputs, int nOut, int nFrames) noexcept {
  if (nFrames <= 0) return;
  const std::size_t bytes = sizeof(Sample) * static_cast<std::size_t>(nFrames);
  for (int i = 0; i < nOut; ++i) {
    Sample* out = outputs[i];
    if (nIn == 0) {
      std::memset(out, 0, bytes);
      continue;
    }
    const Sample* in = inputs[i < nIn ? i : nIn - 1];
    if (in != out) std::memcpy(out, in, bytes);  // host buffers are either the same or apart
  }
}

}  // namespace

void Korvelin::ProcessBlock(const double* const* inputs, double* const* outputs, int nFrames) noexcept {
  PassThrough(inputs, NInChansConnected(), outputs, NOutChansConnected(), nFrames);
}

bool Korvelin::ProcessBlockFloat(const float* const* inputs, float* const* outputs, int nFrames) noexcept {
  PassThrough(inputs, NInChansConnected(), outputs, NOutChansConnected(), nFrames);
  return true;
}

}  // namespace korvelin
