#pragma once
// Writing a plug-in's state item by item, in order, straight to where it goes: a host's stream, in blocks (the stream
// may take only part of a block, even one byte, per call), or a chunk in memory. The items are those of ByteChunk. A
// large text item whose length is known first is written in pieces, so that a save never holds the whole state.
//
// [main-thread] One writer per state save; a stream writer allocates its block.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "fw/byte_chunk.h"

namespace fw {

class StateWriter {
 public:
  // One write call of a host stream: the bytes written (at least 1 to make progress), negative on error.
  using Sink = std::function<std::int64_t(const void* buffer, std::uint64_t size)>;

  explicit StateWriter(Sink sink);
  // Appends to the chunk.
  explicit StateWriter(ByteChunk& chunk);
  StateWriter(const StateWriter&) = delete;
  StateWriter& operator=(const StateWriter&) = delete;

  void PutInt32(std::int32_t value);
  void PutFloat32(float value);
  void PutFloat64(double value);
  // An int32 byte count, then the text up to its first NUL byte, without a terminator.
  void PutString(std::string_view text);
  // The same item in pieces: BeginString writes the count of the text to come (which must hold no NUL byte),
  // AppendToString its pieces, EndString checks that they made exactly that count; a writer whose pieces did not
  // has failed, since the bytes already given to a stream cannot be mended.
  void BeginString(std::size_t size);
  void AppendToString(std::string_view piece);
  void EndString();
  void PutBytes(std::span<const std::uint8_t> bytes);
  // Room for `more` bytes in a chunk, so that a large state grows it once; nothing for a stream.
  void Reserve(std::size_t more);

  // Hands what is left to the stream; true when every item went out whole.
  bool Finish();
  bool Failed() const { return failed_; }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;

  void Write(const void* bytes, std::size_t size);
  void Flush();

  Sink sink_;
  ByteChunk* chunk_ = nullptr;
  std::vector<std::uint8_t> block_;
  std::size_t stringLeft_ = 0;
  bool inString_ = false;
  bool failed_ = false;
};

}  // namespace fw
