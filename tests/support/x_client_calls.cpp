/*
 * Records every connect() to an X server socket and every libXau authority lookup made anywhere in
 * the process, together with the calling thread, then passes each call on to the next definition
 * of the same symbol. The replacement functions below share one XClientCalls and one mutex through
 * Record(). Tests read a snapshot with RecordedXClientCalls(), clear it with ResetXClientCalls()
 * and count calls from other threads with CallsFromOtherThreads(). Each replacement looks up its
 * real function once, through dlsym(RTLD_NEXT), on its first call.
 */
#include "x_client_calls.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <mutex>
#include <string_view>

namespace testing_support {
namespace {

// Function-local statics are built on their first use, so a connect() made before main or during
// another library's static initialisation still finds the mutex and the lists.
std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

// Read and written only while Mutex() is held, in every function here that touches it.
XClientCalls& Calls() {
  static XClientCalls calls;
  return calls;
}

// `list` is a pointer to member, so this one function appends the current thread's id to either
// connects or xauLookups.
void Record(std::vector<std::thread::id> XClientCalls::*list) {
  std::lock_guard<std::mutex> lock(Mutex());
  (Calls().*list).push_back(std::this_thread::get_id());
}

template <typename Function>
Function Next(const char* name) {
  // RTLD_NEXT finds the first definition of `name` in the objects loaded after this one, so the
  // call reaches the C library or libXau rather than coming back here.
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

XClientCalls RecordedXClientCalls() {
  std::lock_guard<std::mutex> lock(Mutex());
  // Returns a copy taken under the lock, so the caller inspects a snapshot while other threads go
  // on recording.
  return Calls();
}

void ResetXClientCalls() {
  std::lock_guard<std::mutex> lock(Mutex());
  // Clears both lists at once.
  Calls() = {};
}

int CallsFromOtherThreads(const std::vector<std::thread::id>& threads, std::thread::id thread) {
  // Example: for the ids {A, B, A} and thread A, the result is 1.
  return static_cast<int>(std::count_if(threads.begin(), threads.end(), [&](std::thread::id t) { return t != thread; }));
}

}  // namespace testing_support

// Connections to an X server's Unix socket, abstract ("\0/tmp/.X11-unix/X1") or in the file system.
extern "C" __attribute__((visibility("default"))) int connect(int fd, const sockaddr* address, socklen_t length) {
  using Connect = int (*)(int, const sockaddr*, socklen_t);
  // Resolved once; C++ makes the initialisation of a local static thread-safe.
  static const Connect real = testing_support::Next<Connect>("connect");
  // Requiring more bytes than the family field keeps the subtraction below from wrapping for a
  // zero or family-only length.
  if (address != nullptr && address->sa_family == AF_UNIX && length > sizeof(sa_family_t)) {
    const auto* unixAddress = reinterpret_cast<const sockaddr_un*>(address);
    // For the abstract name "\0/tmp/.X11-unix/X1" passed with length 20, this gives 18; the
    // explicit length keeps the leading NUL from ending the view.
    const std::size_t pathLength = length - sizeof(sa_family_t);
    if (std::string_view(unixAddress->sun_path, pathLength).find("/tmp/.X11-unix/X") != std::string_view::npos) {
      testing_support::Record(&testing_support::XClientCalls::connects);
    }
  }
  // Every connection, to an X server or not, reaches the real connect() with the same arguments,
  // and its result is returned unchanged.
  return real(fd, address, length);
}

// libXau's lookups, declared here as the library defines them (its header is not needed for passing them on).
extern "C" {
char* XauFileName();
void* XauGetBestAuthByAddr(unsigned short family, unsigned short addressLength, const char* address,
                           unsigned short numberLength, const char* number, int typesLength, char** typeNames,
                           const int* typeLengths);
void* XauGetAuthByAddr(unsigned short family, unsigned short addressLength, const char* address,
                       unsigned short numberLength, const char* number, unsigned short nameLength, const char* name);
}

extern "C" __attribute__((visibility("default"))) char* XauFileName() {
  using Function = char* (*)();
  static const Function real = testing_support::Next<Function>("XauFileName");
  // Recorded before the call is passed on, so a lookup that fails is still counted.
  testing_support::Record(&testing_support::XClientCalls::xauLookups);
  return real();
}

extern "C" __attribute__((visibility("default"))) void* XauGetBestAuthByAddr(
    unsigned short family, unsigned short addressLength, const char* address, unsigned short numberLength,
    const char* number, int typesLength, char** typeNames, const int* typeLengths) {
  using Function = void* (*)(unsigned short, unsigned short, const char*, unsigned short, const char*, int, char**,
                             const int*);
  static const Function real = testing_support::Next<Function>("XauGetBestAuthByAddr");
  testing_support::Record(&testing_support::XClientCalls::xauLookups);
  return real(family, addressLength, address, numberLength, number, typesLength, typeNames, typeLengths);
}

extern "C" __attribute__((visibility("default"))) void* XauGetAuthByAddr(unsigned short family,
                                                                       unsigned short addressLength,
                                                                       const char* address,
                                                                       unsigned short numberLength,
                                                                       const char* number, unsigned short nameLength,
                                                                       const char* name) {
  using Function = void* (*)(unsigned short, unsigned short, const char*, unsigned short, const char*, unsigned short,
                             const char*);
  static const Function real = testing_support::Next<Function>("XauGetAuthByAddr");
  testing_support::Record(&testing_support::XClientCalls::xauLookups);
  return real(family, addressLength, address, numberLength, number, nameLength, name);
}
