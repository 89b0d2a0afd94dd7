#pragma once
// The byte chunk of a plug-in's state: little-endian items appended in order and read back from a position.
// Readers return the position after the item, or -1 when the item does not fit; they never read outside the chunk.
//
// Threads: a plain value; one thread at a time.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class ByteChunk {
 public:
  // Chunks larger than this are refused by the format wrappers before they reach a reader.
  static constexpr std::size_t kMaxSize = 256u * 1024u * 1024u;

  ByteChunk() = default;
  explicit ByteChunk(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
  // Takes the bytes without a copy (a state read from a host's stream).
  explicit ByteChunk(std::vector<std::uint8_t>&& bytes) noexcept : bytes_(std::move(bytes)) {}

  int Size() const { return static_cast<int>(bytes_.size()); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  void Clear() { bytes_.clear(); }

  void PutInt32(std::int32_t value);
  void PutFloat32(float value);
  void PutFloat64(double value);
  // An int32 byte count, then the text up to its first NUL byte, without a terminator.
  void PutString(std::string_view text);
  // The same item written in pieces straight into the chunk: BeginString returns a mark, AppendToString adds text,
  // EndString(mark) fills in the count.
  std::size_t BeginString();
  void AppendToString(std::string_view piece);
  void EndString(std::size_t mark);
  // Makes room for `more` bytes beyond the present size, so that a large state grows the buffer once (and fills it
  // with few page faults).
  void Reserve(std::size_t more);
  void PutBytes(std::span<const std::uint8_t> bytes);

  int GetInt32(std::int32_t& value, int pos) const;
  int GetFloat32(float& value, int pos) const;
  int GetFloat64(double& value, int pos) const;
  // Reads a count n and n bytes; the text ends at the first NUL among them. When the n bytes run past the end, the
  // text is empty and the returned position lies past the end (so the next item cannot be read). A negative count
  // is refused with -1: it would move the position backwards.
  int GetString(std::string& text, int pos) const;
  // The same read as a view into the chunk, which lives while the chunk is unchanged: a large item (a long work log)
  // is read where it lies instead of being copied first.
  int GetStringView(std::string_view& text, int pos) const;

 private:
  bool Fits(int pos, std::size_t size) const {
    return pos >= 0 && static_cast<std::size_t>(pos) <= bytes_.size() && bytes_.size() - static_cast<std::size_t>(pos) >= size;
  }
  std::vector<std::uint8_t> bytes_;
};

}  // namespace fw
