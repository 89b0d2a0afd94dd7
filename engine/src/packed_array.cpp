#include "korvelin/packed_array.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/large_memory.h"

namespace korvelin::packed_array_detail {

namespace {
// From this size on an array has a block of its own (platform::ResizeOwnBlock): it grows without a copy beside itself
// and gives its memory back when it shrinks or goes. Smaller arrays (every instance has a few) stay with malloc.
constexpr std::size_t kOwnBlock = 256 * 1024;
}  // namespace

void* ResizeBlock(void* block, std::size_t oldBytes, std::size_t newBytes) {
  const bool wasOwn = oldBytes >= kOwnBlock;
  const bool own = newBytes >= kOwnBlock;
  void* resized = nullptr;
  if (wasOwn == own || block == nullptr || newBytes == 0) {
    if (own || (newBytes == 0 && wasOwn)) {
      resized = platform::ResizeOwnBlock(block, oldBytes, newBytes);
    } else if (newBytes == 0) {
      std::free(block);
    } else {
      resized = std::realloc(block, newBytes);
    }
    if (resized == nullptr && newBytes != 0) throw std::bad_alloc();
    return resized;
  }
  // From malloc to a block of its own or back: a copy of what the smaller of the two holds.
  resized = own ? platform::ResizeOwnBlock(nullptr, 0, newBytes) : std::malloc(newBytes);
  if (resized == nullptr) throw std::bad_alloc();
  std::memcpy(resized, block, std::min(oldBytes, newBytes));
  if (wasOwn) {
    platform::ResizeOwnBlock(block, oldBytes, 0);
  } else {
    std::free(block);
  }
  return resized;
}

void ThrowTooLarge() { throw std::bad_alloc(); }

}  // namespace korvelin::packed_array_detail
