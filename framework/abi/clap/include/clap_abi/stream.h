// Byte streams for state. Either side may move fewer bytes per call than asked: loop until done.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap_abi {

struct IStream {
  void* ctx;  // owned by the host
  // Returns the bytes read: 0 at the end of the stream, -1 on error; possibly fewer than `size`.
  std::int64_t (*read)(const IStream* stream, void* buffer, std::uint64_t size);
};
static_assert(sizeof(IStream) == 16 && offsetof(IStream, read) == 8);

struct OStream {
  void* ctx;
  // Returns the bytes written, -1 on error; possibly fewer than `size`.
  std::int64_t (*write)(const OStream* stream, const void* buffer, std::uint64_t size);
};
static_assert(sizeof(OStream) == 16 && offsetof(OStream, write) == 8);

}  // namespace clap_abi
