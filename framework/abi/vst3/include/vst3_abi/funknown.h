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

// An interface or class id: 16 raw bytes made from four 32-bit words. On Linux the words are each big-endian, one
// after the other (the 32 hex digits read left to right). On Windows the bytes are a COM GUID: the first word
// little-endian, then the two halves of the second word each little-endian, then the third and fourth words
// big-endian. A module answers only its own platform's order.
using Uid = std::array<char, 16>;

enum class UidOrder { kLinux, kCom };

#ifdef _WIN32
inline constexpr UidOrder kPlatformUidOrder = UidOrder::kCom;
#else
inline constexpr UidOrder kPlatformUidOrder = UidOrder::kLinux;
#endif

constexpr Uid MakeUid(std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4,
                      UidOrder order = kPlatformUidOrder) {
  Uid uid{};
  auto put = [&uid](std::size_t at, std::uint32_t value, int bytes, bool littleEndian) {
    for (int b = 0; b < bytes; ++b) {
      const int shift = littleEndian ? 8 * b : 8 * (bytes - 1 - b);
      uid[at + static_cast<std::size_t>(b)] = static_cast<char>(static_cast<unsigned char>((value >> shift) & 0xFFu));
    }
  };
  const bool com = order == UidOrder::kCom;
  put(0, w1, 4, com);
  put(4, w2 >> 16, 2, com);
  put(6, w2 & 0xFFFFu, 2, com);
  put(8, w3, 4, false);
  put(12, w4, 4, false);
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
