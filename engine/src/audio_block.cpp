// The audio path: real-time code. No allocation, no lock, no system call.
#include <cstring>

#include "korvelin/korvelin.h"

namespace korvelin {

void Korvelin::ProcessBlock(const double* const* inputs, double* const* outputs, int nFrames) noexcept {
  const int nIn = NInChansConnected();
  const int nOut = NOutChansConnected();
  if (nFrames <= 0) return;
  const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(nFrames);
  for (int i = 0; i < nOut; ++i) {
    double* out = outputs[i];
    if (nIn == 0) {
      std::memset(out, 0, bytes);
      continue;
    }
    const double* in = inputs[i < nIn ? i : nIn - 1];
    if (in != out) std::memcpy(out, in, bytes);  // host buffers are either the same or apart
  }
}

}  // namespace korvelin
