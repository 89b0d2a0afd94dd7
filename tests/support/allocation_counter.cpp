// The interposed functions count on the calling thread, then hand on to the C library's own: the allocators to
// glibc's __libc_* entry points (dlsym itself may allocate), everything else to the next definition (RTLD_NEXT), which
// in sanitizer builds is the sanitizer's interceptor.
#include "allocation_counter.h"

#include <dlfcn.h>
#include <malloc.h>
#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace testing_support {
namespace {
// Each thread has its own flag and counts, so other threads' allocations and locks never reach a
// guard.
thread_local bool counting = false;
thread_local RealTimeFaults faults;

// A pointer to member lets one function bump any of the five counters.
void Count(std::size_t RealTimeFaults::*what) {
  if (counting) ++(faults.*what);
}

}  // namespace

RealTimeGuard::RealTimeGuard() {
  // Counts are zeroed before counting starts, so they cover only what happens after the guard was
  // made.
  faults = {};
  counting = true;
}
RealTimeGuard::~RealTimeGuard() { counting = false; }
// Returns a copy of this thread's counts taken at the time of the call.
RealTimeFaults RealTimeGuard::Faults() const { return faults; }

}  // namespace testing_support

namespace {

using testing_support::Count;
using testing_support::RealTimeFaults;

// The C library's definition that this program's one hides.
template <typename Function>
Function Next(const char* name) {
  // RTLD_NEXT gives the next definition in search order after this program's, so the interposer
  // does not call itself.
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Exported C symbols take the place of the library's definitions for the program and for what it
// loads with dlopen.
#define KV_INTERPOSE extern "C" __attribute__((visibility("default")))

// The sanitizers bring their own allocator and check that frees match it: count only in plain builds.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define KV_COUNT_ALLOCATIONS 1
#endif

// Locks, yields and sleeps are counted in every build of this file, sanitizers included.
bool testing_support::RealTimeGuard::CountsLocks() { return true; }

bool testing_support::RealTimeGuard::CountsAllocations() {
#ifdef KV_COUNT_ALLOCATIONS
  return true;
#else
  return false;
#endif
}

#ifdef KV_COUNT_ALLOCATIONS
extern "C" {
// Declarations only: these glibc entry points are bound at link time, so no lookup is needed at
// call time.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

// operator new and delete of the C++ library come here too.
KV_INTERPOSE void* malloc(std::size_t size) {
  // Counts come before the call, so a request that fails is counted too.
  Count(&RealTimeFaults::allocations);
  return __libc_malloc(size);
}
KV_INTERPOSE void* calloc(std::size_t count, std::size_t size) {
  Count(&RealTimeFaults::allocations);
  return __libc_calloc(count, size);
}
KV_INTERPOSE void* realloc(void* p, std::size_t size) {
  // Each realloc counts as one allocation, whether it grows, shrinks or starts from null.
  Count(&RealTimeFaults::allocations);
  return __libc_realloc(p, size);
}
KV_INTERPOSE void free(void* p) {
  // free(nullptr) does nothing, so it is not counted.
  if (p != nullptr) Count(&RealTimeFaults::frees);
  __libc_free(p);
}
KV_INTERPOSE void* memalign(std::size_t alignment, std::size_t size) {
  Count(&RealTimeFaults::allocations);
  return __libc_memalign(alignment, size);
}
KV_INTERPOSE void* aligned_alloc(std::size_t alignment, std::size_t size) {
  // aligned_alloc is served by the same glibc memalign as memalign.
  Count(&RealTimeFaults::allocations);
  return __libc_memalign(alignment, size);
}
KV_INTERPOSE int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  // Counted even when the arguments are refused.
  Count(&RealTimeFaults::allocations);
  // The alignment must be a nonzero power of two and a multiple of sizeof(void*). With 8-byte
  // pointers, 4 fails because 4 % 8 = 4, and 24 fails because 24 & 23 = 16. Errors are returned,
  // not put in errno, and *out is left untouched.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0) return EINVAL;
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
KV_INTERPOSE void* valloc(std::size_t size) {
  Count(&RealTimeFaults::allocations);
  // The page size is read from sysconf on every call to get valloc's page alignment.
  return __libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
}
#endif

// std::mutex, std::recursive_mutex, std::timed_mutex.
KV_INTERPOSE int pthread_mutex_lock(pthread_mutex_t* mutex) {
  // The static is resolved once, on the first call from any thread.
  static const auto next = Next<int (*)(pthread_mutex_t*)>("pthread_mutex_lock");
  Count(&RealTimeFaults::locks);
  return next(mutex);
}
KV_INTERPOSE int pthread_mutex_trylock(pthread_mutex_t* mutex) {
  static const auto next = Next<int (*)(pthread_mutex_t*)>("pthread_mutex_trylock");
  // The count comes before the attempt, so a trylock that fails still counts as a lock.
  Count(&RealTimeFaults::locks);
  return next(mutex);
}
KV_INTERPOSE int pthread_mutex_timedlock(pthread_mutex_t* mutex, const timespec* until) {
  static const auto next = Next<int (*)(pthread_mutex_t*, const timespec*)>("pthread_mutex_timedlock");
  Count(&RealTimeFaults::locks);
  return next(mutex, until);
}

// std::shared_mutex and std::shared_timed_mutex.
KV_INTERPOSE int pthread_rwlock_rdlock(pthread_rwlock_t* lock) {
  static const auto next = Next<int (*)(pthread_rwlock_t*)>("pthread_rwlock_rdlock");
  Count(&RealTimeFaults::locks);
  return next(lock);
}
KV_INTERPOSE int pthread_rwlock_wrlock(pthread_rwlock_t* lock) {
  static const auto next = Next<int (*)(pthread_rwlock_t*)>("pthread_rwlock_wrlock");
  Count(&RealTimeFaults::locks);
  return next(lock);
}
KV_INTERPOSE int pthread_rwlock_tryrdlock(pthread_rwlock_t* lock) {
  static const auto next = Next<int (*)(pthread_rwlock_t*)>("pthread_rwlock_tryrdlock");
  Count(&RealTimeFaults::locks);
  return next(lock);
}
KV_INTERPOSE int pthread_rwlock_trywrlock(pthread_rwlock_t* lock) {
  static const auto next = Next<int (*)(pthread_rwlock_t*)>("pthread_rwlock_trywrlock");
  Count(&RealTimeFaults::locks);
  return next(lock);
}
KV_INTERPOSE int pthread_rwlock_timedrdlock(pthread_rwlock_t* lock, const timespec* until) {
  static const auto next = Next<int (*)(pthread_rwlock_t*, const timespec*)>("pthread_rwlock_timedrdlock");
  Count(&RealTimeFaults::locks);
  return next(lock, until);
}
KV_INTERPOSE int pthread_rwlock_timedwrlock(pthread_rwlock_t* lock, const timespec* until) {
  static const auto next = Next<int (*)(pthread_rwlock_t*, const timespec*)>("pthread_rwlock_timedwrlock");
  Count(&RealTimeFaults::locks);
  return next(lock, until);
}
KV_INTERPOSE int pthread_spin_lock(pthread_spinlock_t* lock) {
  // Spin locks count as locks even though they never block in the kernel.
  static const auto next = Next<int (*)(pthread_spinlock_t*)>("pthread_spin_lock");
  Count(&RealTimeFaults::locks);
  return next(lock);
}

// std::this_thread::yield, and the spin-waits built on it.
KV_INTERPOSE int sched_yield() {
  static const auto next = Next<int (*)()>("sched_yield");
  // Yields have their own counter, apart from locks and sleeps.
  Count(&RealTimeFaults::yields);
  return next();
}

// std::this_thread::sleep_for and sleep_until.
KV_INTERPOSE int nanosleep(const timespec* duration, timespec* left) {
  static const auto next = Next<int (*)(const timespec*, timespec*)>("nanosleep");
  Count(&RealTimeFaults::sleeps);
  return next(duration, left);
}
KV_INTERPOSE int clock_nanosleep(clockid_t clock, int flags, const timespec* until, timespec* left) {
  // Any clock and either flag counts as one sleep, relative or absolute.
  static const auto next = Next<int (*)(clockid_t, int, const timespec*, timespec*)>("clock_nanosleep");
  Count(&RealTimeFaults::sleeps);
  return next(clock, flags, until, left);
}
