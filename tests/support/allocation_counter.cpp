#include "allocation_counter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

namespace testing_support {
namespace {
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
thread_local std::size_t locks = 0;
}  // namespace
}  // namespace testing_support

namespace testing_support {

RealTimeGuard::RealTimeGuard() {
  allocations = 0;
  locks = 0;
  counting = true;
}
RealTimeGuard::~RealTimeGuard() { counting = false; }
std::size_t RealTimeGuard::Allocations() const { return allocations; }
std::size_t RealTimeGuard::Locks() const { return locks; }

}  // namespace testing_support

namespace {
[[maybe_unused]] void CountAllocation() {
  if (testing_support::counting) ++testing_support::allocations;
}
void CountLock() {
  if (testing_support::counting) ++testing_support::locks;
}
}  // namespace

// The sanitizers bring their own allocator and check that frees match it: count only in plain builds.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define KV_COUNT_ALLOCATIONS 1
#endif

bool testing_support::RealTimeGuard::CountsAllocations() {
#ifdef KV_COUNT_ALLOCATIONS
  return true;
#else
  return false;
#endif
}

#ifdef KV_COUNT_ALLOCATIONS
namespace {
void* Allocate(std::size_t size) {
  CountAllocation();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  CountAllocation();
  std::size_t alignment = static_cast<std::size_t>(align);
  std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif

// Every std::mutex lock goes through pthread_mutex_lock; count it, then call the C library's own. Exported, so that
// plug-ins loaded with dlopen into a test program (linked with ENABLE_EXPORTS) are counted too.
extern "C" __attribute__((visibility("default"))) int pthread_mutex_lock(pthread_mutex_t* mutex) {
  using LockFunction = int (*)(pthread_mutex_t*);
  static LockFunction real = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
  CountLock();
  return real(mutex);
}
