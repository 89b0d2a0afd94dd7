#include "byte_stream.h"

#include <algorithm>
#include <cstring>

namespace kvhost {

std::size_t MemoryStream::Write(const void* data, std::size_t size) {
  ++calls_;
  const std::size_t n = std::min(size, maxPerCall_);
  if (n == 0) return 0;
  if (position_ + n > bytes_.size()) bytes_.resize(position_ + n);
  std::memcpy(bytes_.data() + position_, data, n);
  position_ += n;
  return n;
}

std::size_t MemoryStream::Read(void* data, std::size_t size) {
  ++calls_;
  const std::size_t n = std::min({size, maxPerCall_, bytes_.size() - position_});
  if (n == 0) return 0;
  std::memcpy(data, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

bool MemoryStream::Seek(std::int64_t position) {
  if (position < 0 || static_cast<std::uint64_t>(position) > bytes_.size()) return false;
  position_ = static_cast<std::size_t>(position);
  return true;
}

}  // namespace kvhost
