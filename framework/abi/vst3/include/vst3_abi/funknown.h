// The base of every interface, and the 16-byte ids that name interfaces and classes.
//
// Rules our interface declarations follow so that their vtables match the ABI (Itanium C++ ABI, g++/clang):
// pure virtual methods in slot order, single public non-virtual inheritance from the base interface, no data
// members and no virtual destructor (it would add two slots). The destructors are protected and non-virtual: an
// interface pointer is never deleted, it is released.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "vst3_abi/types.h"

namespace vst3_abi {

// An interface or class id: 16 raw bytes. On Linux they are the four 32-bit words, each big-endian, one after the
// other (the same as the 32 hex digits read left to right). Windows orders the first eight bytes differently.
using Uid = std::array<char, 16>;

constexpr Uid MakeUid(std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4) {
  Uid uid{};
  const std::uint32_t words[4] = {w1, w2, w3, w4};
  for (int w = 0; w < 4; ++w) {
    for (int b = 0; b < 4; ++b) {
      const auto byte = static_cast<unsigned char>((words[w] >> (24 - 8 * b)) & 0xFFu);
      uid[static_cast<std::size_t>(w * 4 + b)] = static_cast<char>(byte);
    }
  }
  return uid;
}

// Compares raw id bytes (as received through a `const char*`) with an id.
inline bool UidEquals(const char* bytes, const Uid& uid) {
  return bytes != nullptr && std::memcmp(bytes, uid.data(), uid.size()) == 0;
}

// [thread-safe] reference counting and interface lookup.
class FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

  // slot 0. On success stores the requested interface (adjusted to that base), adds a reference, returns kResultOk;
  // otherwise stores nullptr and returns kNoInterface. `iid` points at 16 id bytes.
  virtual TResult QueryInterface(const char* iid, void** obj) = 0;
  // slot 1. Returns the new count.
  virtual std::uint32_t AddRef() = 0;
  // slot 2. Returns the new count; the object deletes itself at 0.
  virtual std::uint32_t Release() = 0;

 protected:
  ~FUnknown() = default;
};
static_assert(sizeof(FUnknown) == sizeof(void*));

// Asks `object` for another of its interfaces: the interface with a reference the caller releases, or nullptr when
// the object is null or does not offer it.
template <typename Interface>
Interface* Query(FUnknown* object) {
  void* result = nullptr;
  if (object == nullptr || object->QueryInterface(Interface::kIid.data(), &result) != kResultOk) return nullptr;
  return static_cast<Interface*>(result);
}

}  // namespace vst3_abi
