// The program's own operator new and delete, which count on the calling thread and hand on to the C runtime.
#include <cstdlib>
#include <new>

#include "allocation_counter.h"

namespace testing_support {
namespace {
// Per-thread flag and counts, as in the interposing build.
thread_local bool counting = false;
thread_local RealTimeFaults faults;
}  // namespace

RealTimeGuard::RealTimeGuard() {
  faults = {};
  counting = true;
}
RealTimeGuard::~RealTimeGuard() { counting = false; }
RealTimeFaults RealTimeGuard::Faults() const { return faults; }
bool RealTimeGuard::CountsAllocations() { return true; }
// Only allocations are counted here: locks, yields and sleeps always stay 0.
bool RealTimeGuard::CountsLocks() { return false; }

}  // namespace testing_support

namespace {

using testing_support::RealTimeFaults;

void Count(std::size_t RealTimeFaults::*what) {
  // Reads the flag and counts from testing_support's unnamed namespace, which this translation
  // unit can see.
  if (testing_support::counting) ++(testing_support::faults.*what);
}

void* Allocate(std::size_t size) {
  Count(&RealTimeFaults::allocations);
  // A zero-size request becomes 1 byte, so new still returns a distinct non-null pointer. A malloc
  // failure becomes std::bad_alloc.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Count(&RealTimeFaults::allocations);
  // Memory from _aligned_malloc has to go back through _aligned_free, so every aligned delete goes
  // to FreeAligned.
  if (void* p = _aligned_malloc(size == 0 ? 1 : size, static_cast<std::size_t>(alignment))) return p;
  throw std::bad_alloc();
}

void Free(void* p) {
  // Deleting null is neither counted nor passed on.
  if (p == nullptr) return;
  Count(&RealTimeFaults::frees);
  std::free(p);
}

void FreeAligned(void* p) {
  if (p == nullptr) return;
  Count(&RealTimeFaults::frees);
  _aligned_free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Allocate throws on failure, and the nothrow forms turn that into nullptr. The count is taken
// even when the allocation fails.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
// The size handed to sized deletes is ignored: std::free needs only the pointer.
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
