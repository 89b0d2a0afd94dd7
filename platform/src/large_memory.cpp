#include "platform/large_memory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

void PreferLargePages(void* begin, std::size_t size) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  // Smaller buffers may lie in the allocator's heap, whose memory goes on to other allocations when they are freed:
  // the advice would outlive them there. From this size on the C library maps every buffer of its own.
  constexpr std::size_t kSmallest = std::size_t{32} << 20;
  if (begin == nullptr || size < kSmallest) return;
  const auto first = (reinterpret_cast<std::uintptr_t>(begin) + kLargePage - 1) & ~(kLargePage - 1);
  const auto last = (reinterpret_cast<std::uintptr_t>(begin) + size) & ~(kLargePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)size;
#endif
}

}  // namespace platform
