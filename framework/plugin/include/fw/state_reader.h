#pragma once
// Reading a plug-in's state item by item, in order, from where it lies: a host's stream, read in blocks (which may
// move only part of a block, even one byte, per call), or bytes in memory (a chunk), read where they lie. The items
// are those of ByteChunk and read as its readers read them; a large text item can be taken in pieces, so that a
// restore need not hold the state beside what it makes of it.
//
// Positions count from the start of the state (of the chunk in memory). Every reader returns the position after its
// item, or -1 when the item does not fit in what is left; the bytes it read are gone then, and so is every later
// item. A string item whose count runs past the end reads as empty and returns the position past the end, as
// ByteChunk's does.
//
// [main-thread] One reader per state load; it allocates its block.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fw/byte_chunk.h"

namespace fw {

class StateReader {
 public:
  // One read call of a host stream: up to `size` bytes into `buffer`; the bytes read, 0 at the end, negative on error.
  using Source = std::function<std::int64_t(void* buffer, std::uint64_t size)>;

  // A host's stream, whose state is refused when it is longer than `maxSize` or a read fails.
  explicit StateReader(Source source, std::size_t maxSize = ByteChunk::kMaxSize);
  // Bytes in memory from `startPos` on (positions count from the start of `bytes`); they must outlive the reader.
  StateReader(std::span<const std::uint8_t> bytes, int startPos);
  StateReader(const StateReader&) = delete;
  StateReader& operator=(const StateReader&) = delete;

  // The position of the next byte.
  int Position() const;
  // A read of the stream failed, or the state showed to be longer than the limit: the state must be refused.
  bool Failed() const { return failed_; }

  int GetInt32(std::int32_t& value);
  int GetFloat32(float& value);
  int GetFloat64(double& value);
  // A count n, then n bytes; the text ends at the first NUL among them. A negative count is refused with -1.
  int GetString(std::string& text);
  // The same item handed to `piece` as it comes (views that live until the next piece), up to its first NUL; the
  // rest is read past. `whole` tells whether all n bytes were there; when not, the pieces handed over are no text
  // of the state (it reads as empty) and nothing after the item can be read.
  int GetStringPieces(const std::function<void(std::string_view)>& piece, bool& whole);

  // Reads what is left of the state to its end, so that a read error or a state over the limit shows before the
  // state is applied; the first bytes left (the data a format wrapper keeps after the plug-in's state) stay readable.
  // False when the state must be refused.
  bool ReadToEnd();
  // The position of the end of the state (after ReadToEnd for a stream).
  int EndPosition() const;
  // The whole state from its start position to its end, for a state that is kept as it came; only while no more
  // than the first block of a stream has been taken. False (and `bytes` unchanged) when it cannot be had whole.
  bool ReadWhole(std::vector<std::uint8_t>& bytes);

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  // Bytes kept readable by ReadToEnd.
  static constexpr std::size_t kKeptTail = 64;

  // Makes the next bytes available in [next_, end_); false at the end of the state or on failure.
  bool Refill();
  // Copies `size` bytes into `out` (null: reads past them); false when the state ends first.
  bool Take(void* out, std::size_t size);
  template <typename T>
  int GetValue(T& value);

  Source source_;
  std::size_t maxSize_ = 0;
  std::vector<std::uint8_t> block_;
  std::span<const std::uint8_t> memoryBytes_;
  const std::uint8_t* next_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  long long viewEnd_ = 0;   // the position of end_
  long long taken_ = 0;     // bytes taken from the source, or the size of the memory
  long long startPosition_ = 0;
  bool memory_ = false;
  bool sourceEnded_ = false;
  bool failed_ = false;
  bool pastEnd_ = false;   // a string item ran past the end: no later item can be read
  int blocksTaken_ = 0;
};

}  // namespace fw
