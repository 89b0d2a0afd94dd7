// An in-memory byte stream behind both formats' state streams: one cursor for reading and writing, as a VST3
// IBStream has. A per-call limit (1 in the one-byte mode) makes each call move at most that many bytes, as hosts
// are allowed to.
//
// Written bytes are kept in blocks, so that a large state the plug-in writes in pieces is received without ever
// being copied beside itself, as the DAWs we test with receive it (their buffers grow with realloc, which moves a
// large block's pages rather than copying them): the stream holds the state once, plus at most one block.
//
// [main-thread] Not shared between threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace kvhost {

class MemoryStream {
 public:
  static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

  explicit MemoryStream(std::size_t maxPerCall = kUnlimited) : maxPerCall_(maxPerCall) {}
  // A stream over bytes the caller keeps alive and unchanged while it is read: a saved state is handed to the
  // plug-in without a copy, as a DAW hands it from the project it holds. The first write copies them.
  MemoryStream(std::span<const std::uint8_t> bytes, std::size_t maxPerCall)
      : borrowed_(bytes), borrowing_(true), maxPerCall_(maxPerCall) {}
  // A stream that holds its bytes, the cursor at their start.
  MemoryStream(std::vector<std::uint8_t>&& bytes, std::size_t maxPerCall);

  // Writes up to `size` bytes at the cursor (overwriting, then growing) and returns the count moved.
  std::size_t Write(const void* data, std::size_t size);
  // Reads up to `size` bytes at the cursor and returns the count moved; 0 at the end.
  std::size_t Read(void* data, std::size_t size);
  // Moves the cursor; false (cursor unchanged) when the target lies outside [0, size].
  bool Seek(std::int64_t position);

  std::size_t Position() const { return position_; }
  std::size_t Size() const { return borrowing_ ? borrowed_.size() : size_; }
  // The bytes in one vector; the stream is empty afterwards. Each block is given up as soon as it is copied.
  std::vector<std::uint8_t> TakeBytes();
  std::uint64_t Calls() const { return calls_; }

 private:
  static constexpr std::size_t kBlock = 256 * 1024;

  // Copies borrowed bytes into blocks before the first write.
  void OwnBytes();

  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::size_t size_ = 0;
  std::span<const std::uint8_t> borrowed_;
  bool borrowing_ = false;
  std::size_t maxPerCall_;
  std::size_t position_ = 0;
  std::uint64_t calls_ = 0;
};

}  // namespace kvhost
