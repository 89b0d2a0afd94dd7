// An in-memory byte stream behind both formats' state streams: one cursor for reading and writing, as a VST3
// IBStream has. A per-call limit (1 in the one-byte mode) makes each call move at most that many bytes, as hosts
// are allowed to.
//
// [main-thread] Not shared between threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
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
  MemoryStream(std::vector<std::uint8_t>&& bytes, std::size_t maxPerCall)
      : bytes_(std::move(bytes)), maxPerCall_(maxPerCall) {}

  // Writes up to `size` bytes at the cursor (overwriting, then growing) and returns the count moved.
  std::size_t Write(const void* data, std::size_t size);
  // Reads up to `size` bytes at the cursor and returns the count moved; 0 at the end.
  std::size_t Read(void* data, std::size_t size);
  // Moves the cursor; false (cursor unchanged) when the target lies outside [0, size].
  bool Seek(std::int64_t position);

  std::size_t Position() const { return position_; }
  std::size_t Size() const { return borrowing_ ? borrowed_.size() : bytes_.size(); }
  std::span<const std::uint8_t> Bytes() const { return {Data(), Size()}; }
  std::vector<std::uint8_t> TakeBytes();
  std::uint64_t Calls() const { return calls_; }

 private:
  const std::uint8_t* Data() const { return borrowing_ ? borrowed_.data() : bytes_.data(); }

  std::vector<std::uint8_t> bytes_;
  std::span<const std::uint8_t> borrowed_;
  bool borrowing_ = false;
  std::size_t maxPerCall_;
  std::size_t position_ = 0;
  std::uint64_t calls_ = 0;
};

}  // namespace kvhost
