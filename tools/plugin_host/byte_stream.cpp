/*
 * Moves bytes between a caller's buffer and one shared cursor, each call capped at maxPerCall_ and
 * counted in calls_. A borrowed span is read in place until the first write copies it into bytes_.
 */
#include "byte_stream.h"

#include <algorithm>
#include <cstring>

namespace kvhost {

std::size_t MemoryStream::Write(const void* data, std::size_t size) {
  ++calls_;
  // A zero cap or size moves nothing, yet the call is still counted.
  const std::size_t n = std::min(size, maxPerCall_);
  if (n == 0) return 0;
  if (borrowing_) {
    bytes_.assign(borrowed_.begin(), borrowed_.end());
    borrowing_ = false;
  }
  // The cursor never passes Size(), so growth only extends the end and leaves no gap.
  if (position_ + n > bytes_.size()) bytes_.resize(position_ + n);
  std::memcpy(bytes_.data() + position_, data, n);
  position_ += n;
  return n;
}

std::size_t MemoryStream::Read(void* data, std::size_t size) {
  ++calls_;
  const std::size_t n = std::min({size, maxPerCall_, Size() - position_});
  if (n == 0) return 0;
  std::memcpy(data, Data() + position_, n);
  position_ += n;
  return n;
}

std::vector<std::uint8_t> MemoryStream::TakeBytes() {
  if (borrowing_) return {borrowed_.begin(), borrowed_.end()};
  return std::move(bytes_);
}

bool MemoryStream::Seek(std::int64_t position) {
  if (position < 0 || static_cast<std::uint64_t>(position) > Size()) return false;
  position_ = static_cast<std::size_t>(position);
  return true;
}

}  // namespace kvhost
