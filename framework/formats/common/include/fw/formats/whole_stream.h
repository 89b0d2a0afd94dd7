#pragma once
// Moving a whole state through a host stream that may move only part of it (even one byte) per call.
//
// [main-thread] Used by the state entry points; they allocate.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "fw/byte_chunk.h"

namespace fw {

// One read call of a host stream: up to `size` bytes into `buffer`; the bytes read, 0 at the end, negative on error.
using StreamReadFunc = std::function<std::int64_t(void* buffer, std::uint64_t size)>;
// One write call: the bytes written (at least 1 to make progress), negative on error.
using StreamWriteFunc = std::function<std::int64_t(const void* buffer, std::uint64_t size)>;

enum class StreamReadResult { kOk, kError, kTooLarge };

// Reads until the stream ends. A stream longer than `maxSize` is refused as soon as it shows to be (kTooLarge)
// without reading the rest; a read error, or a host that claims more bytes than it was asked for, gives kError.
StreamReadResult ReadWholeStream(const StreamReadFunc& read, std::vector<std::uint8_t>& bytes,
                                 std::size_t maxSize = ByteChunk::kMaxSize);

// Writes every byte; false when a call fails or makes no progress.
bool WriteWholeStream(const StreamWriteFunc& write, std::span<const std::uint8_t> bytes);

}  // namespace fw
