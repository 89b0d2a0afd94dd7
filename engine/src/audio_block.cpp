// The audio path: real-time code. No allocation, no lock, no system call.
#include <cstring>

#include "korvelin/korvelin.h"

namespace korvelin {

namespace {

#if defined(_WIN32)
// The copy on Windows is made here rather than by the C runtime: MinGW's memcpy is msvcrt's, which costs several times
// glibc's on the short blocks hosts send (128 bytes: 5 ns against 1.5). 32-byte moves stay vector loads and stores;
// the attribute keeps the compiler from turning the loops back into a memcpy call.
__attribute__((optimize("no-tree-loop-distribute-patterns"))) void CopyBlock(void* dst, const void* src,
                                                                             std::size_t bytes) noexcept {
  auto* d = static_cast<unsigned char*>(dst);
  const auto* s = static_cast<const unsigned char*>(src);
  for (; bytes >= 32; bytes -= 32, d += 32, s += 32) __builtin_memcpy(d, s, 32);
  for (; bytes >= 4; bytes -= 4, d += 4, s += 4) __builtin_memcpy(d, s, 4);
  for (; bytes > 0; --bytes) *d++ = *s++;
}
#else
void CopyBlock(void* dst, const void* src, std::size_t bytes) noexcept { std::memcpy(dst, src, bytes); }
#endif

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
    if (in != out) CopyBlock(out, in, bytes);  // host buffers are either the same or apart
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
