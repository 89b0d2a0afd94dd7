#include "byte_stream.h"

#include <algorithm>
#include <cstring>

namespace kvhost {

MemoryStream::MemoryStream(std::vector<std::uint8_t>&& bytes, std::size_t maxPerCall) : maxPerCall_(kUnlimited) {
  Write(bytes.data(), bytes.size());
  maxPerCall_ = maxPerCall;
  position_ = 0;
  calls_ = 0;
}

void MemoryStream::OwnBytes() {
  if (!borrowing_) return;
  const std::span<const std::uint8_t> bytes = borrowed_;
  const std::size_t position = position_;
  const std::size_t limit = maxPerCall_;
  const std::uint64_t calls = calls_;
  borrowing_ = false;
  borrowed_ = {};
  position_ = 0;
  maxPerCall_ = kUnlimited;
  Write(bytes.data(), bytes.size());
  maxPerCall_ = limit;
  calls_ = calls;
  position_ = position;
}

std::size_t MemoryStream::Write(const void* data, std::size_t size) {
  OwnBytes();
  ++calls_;
  const std::size_t n = std::min(size, maxPerCall_);
  const auto* from = static_cast<const std::uint8_t*>(data);
  for (std::size_t done = 0; done < n;) {
    const std::size_t block = position_ / kBlock;
    const std::size_t offset = position_ % kBlock;
    while (blocks_.size() <= block) blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kBlock));
    const std::size_t part = std::min(n - done, kBlock - offset);
    std::memcpy(blocks_[block].get() + offset, from + done, part);
    done += part;
    position_ += part;
    size_ = std::max(size_, position_);
  }
  return n;
}

std::size_t MemoryStream::Read(void* data, std::size_t size) {
  ++calls_;
  const std::size_t n = std::min({size, maxPerCall_, Size() - position_});
  auto* to = static_cast<std::uint8_t*>(data);
  if (borrowing_) {
    if (n > 0) std::memcpy(to, borrowed_.data() + position_, n);
    position_ += n;
    return n;
  }
  for (std::size_t done = 0; done < n;) {
    const std::size_t offset = position_ % kBlock;
    const std::size_t part = std::min(n - done, kBlock - offset);
    std::memcpy(to + done, blocks_[position_ / kBlock].get() + offset, part);
    done += part;
    position_ += part;
  }
  return n;
}

std::vector<std::uint8_t> MemoryStream::TakeBytes() {
  std::vector<std::uint8_t> bytes;
  if (borrowing_) {
    bytes.assign(borrowed_.begin(), borrowed_.end());
  } else {
    bytes.reserve(size_);
    for (std::size_t b = 0; b < blocks_.size() && bytes.size() < size_; ++b) {
      const std::size_t part = std::min(kBlock, size_ - bytes.size());
      bytes.insert(bytes.end(), blocks_[b].get(), blocks_[b].get() + part);
      blocks_[b].reset();
    }
  }
  blocks_.clear();
  borrowed_ = {};
  borrowing_ = false;
  size_ = position_ = 0;
  return bytes;
}

bool MemoryStream::Seek(std::int64_t position) {
  if (position < 0 || static_cast<std::uint64_t>(position) > Size()) return false;
  position_ = static_cast<std::size_t>(position);
  return true;
}

}  // namespace kvhost
