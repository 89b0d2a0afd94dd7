/*
 * Reads a saved state's numbers and strings from a memory span or from a pulled stream source, in
 * blocks of kBlock bytes with a cap of maxSize bytes in all. viewEnd_ is the state offset of end_,
 * so any position is viewEnd_ minus the unread bytes. A bad source read or exceeding the cap sets
 * failed_, and a string cut short sets pastEnd_; after either, every getter returns -1. ReadToEnd
 * drains a stream while keeping a short tail, and ReadWhole can rebuild the whole state only while
 * the stream has not gone past its first block.
 */
#include "fw/state_reader.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace fw {

static_assert(std::endian::native == std::endian::little, "the state's numbers are little-endian");

StateReader::StateReader(Source source, std::size_t maxSize) : source_(std::move(source)), maxSize_(maxSize) {}

StateReader::StateReader(std::span<const std::uint8_t> bytes, int startPos)
    : memoryBytes_(bytes), memory_(true), sourceEnded_(true) {
  const auto size = static_cast<long long>(bytes.size());
  startPosition_ = std::clamp<long long>(startPos, 0, size);
  next_ = bytes.data() + startPosition_;
  end_ = bytes.data() + bytes.size();
  viewEnd_ = taken_ = size;
}

int StateReader::Position() const {
  // With a 100-byte span and startPos 10: viewEnd_ 100 minus 90 unread gives 10.
  return static_cast<int>(std::min<long long>(viewEnd_ - (end_ - next_), INT_MAX));
}

bool StateReader::Refill() {
  if (failed_ || sourceEnded_) return false;
  if (block_.empty()) block_.resize(kBlock);
  // The block is filled whole (or to the end of the state) however little the stream moves per call, so that the
  // first block holds the first kBlock bytes of the state (ReadWhole relies on it).
  std::size_t filled = 0;
  while (filled < block_.size()) {
    const std::int64_t got = source_(block_.data() + filled, block_.size() - filled);
    // A negative count, or more than was asked, is a source failure, not an end.
    if (got < 0 || static_cast<std::uint64_t>(got) > block_.size() - filled) {
      failed_ = true;
      return false;
    }
    if (got == 0) {
      sourceEnded_ = true;
      break;
    }
    filled += static_cast<std::size_t>(got);
    // The cap counts every byte pulled, including those a caller skips or discards.
    if (static_cast<std::uint64_t>(taken_) + filled > maxSize_) {
      failed_ = true;
      return false;
    }
  }
  // An end with nothing new leaves next_ == end_, so callers see the end.
  if (filled == 0) return false;
  taken_ += static_cast<long long>(filled);
  ++blocksTaken_;
  next_ = block_.data();
  end_ = next_ + filled;
  viewEnd_ = taken_;
  return true;
}

bool StateReader::Take(void* out, std::size_t size) {
  auto* to = static_cast<std::uint8_t*>(out);
  while (size > 0) {
    if (next_ == end_ && !Refill()) return false;
    const std::size_t n = std::min(size, static_cast<std::size_t>(end_ - next_));
    // A null destination skips the bytes.
    if (to != nullptr) {
      std::memcpy(to, next_, n);
      to += n;
    }
    next_ += n;
    size -= n;
  }
  return true;
}

template <typename T>
int StateReader::GetValue(T& value) {
  if (pastEnd_ || failed_) return -1;
  // Read into a local in native order (little-endian by the assert), so `value` changes only on
  // success.
  T read{};
  if (!Take(&read, sizeof read) || failed_) return -1;
  value = read;
  return Position();
}

int StateReader::GetInt32(std::int32_t& value) { return GetValue(value); }
int StateReader::GetFloat32(float& value) { return GetValue(value); }
int StateReader::GetFloat64(double& value) { return GetValue(value); }

// A string is an int32 length, then that many bytes. Text from the first NUL on is consumed but
// not delivered, and a string spanning blocks arrives in several pieces. Example: length 5, bytes
// "ab\0cd": one piece "ab", position start + 5.
int StateReader::GetStringPieces(const std::function<void(std::string_view)>& piece, bool& whole) {
  whole = false;
  std::int32_t count = 0;
  if (GetInt32(count) < 0 || count < 0) return -1;
  const long long start = viewEnd_ - (end_ - next_);
  auto left = static_cast<std::size_t>(count);
  bool nul = false;
  while (left > 0) {
    // The end of the source breaks out rather than returning, so the pieces already delivered
    // stand and `whole` reports the cut.
    if (next_ == end_ && !Refill()) break;
    const std::size_t n = std::min(left, static_cast<std::size_t>(end_ - next_));
    if (!nul) {
      std::string_view text(reinterpret_cast<const char*>(next_), n);
      const std::size_t cut = text.find('\0');
      nul = cut != std::string_view::npos;
      text = text.substr(0, cut);
      if (!text.empty()) piece(text);
    }
    next_ += n;
    left -= n;
  }
  if (failed_) return -1;
  whole = left == 0;
  if (!whole) pastEnd_ = true;
  // The position after the declared length, even when the string was cut short; capped at INT_MAX.
  return static_cast<int>(std::min<long long>(start + count, INT_MAX));
}

int StateReader::GetString(std::string& text) {
  std::string read;
  bool whole = false;
  const int pos = GetStringPieces([&read](std::string_view piece) { read.append(piece); }, whole);
  if (pos < 0) return -1;
  // A cut-short string clears the text but still returns a non-negative position.
  if (whole) {
    text = std::move(read);
  } else {
    text.clear();
  }
  return pos;
}

// A span has nothing left to pull, and neither does a stream that has already ended.
bool StateReader::ReadToEnd() {
  if (failed_) return false;
  if (memory_ || sourceEnded_) return true;
  // What follows the plug-in's items is a wrapper's data of a few bytes, if anything: its first bytes are kept.
  std::vector<std::uint8_t> tail(next_, end_);
  const long long tailStart = viewEnd_ - (end_ - next_);
  next_ = end_;
  while (Refill()) {
    // Once the tail holds kKeptTail bytes, later blocks are read and discarded; the current
    // block's remainder is kept whole.
    const std::size_t room = kKeptTail - std::min(kKeptTail, tail.size());
    tail.insert(tail.end(), next_, next_ + std::min(room, static_cast<std::size_t>(end_ - next_)));
    next_ = end_;
  }
  if (failed_) return false;
  block_ = std::move(tail);
  next_ = block_.data();
  end_ = next_ + block_.size();
  // Positions read from the tail continue from where it started in the state.
  viewEnd_ = tailStart + static_cast<long long>(block_.size());
  return true;
}

// In memory mode this is the span's full size, including the bytes before startPos.
int StateReader::EndPosition() const { return static_cast<int>(std::min<long long>(taken_, INT_MAX)); }

bool StateReader::ReadWhole(std::vector<std::uint8_t>& bytes) {
  if (failed_) return false;
  if (memory_) {
    bytes.assign(memoryBytes_.begin() + startPosition_, memoryBytes_.end());
    return true;
  }
  // The first block, still in block_, holds the state's start only while it is the only block
  // taken; with none taken the copy starts empty.
  if (blocksTaken_ > 1) return false;
  const std::uint8_t* first = block_.data();
  std::vector<std::uint8_t> whole(first, blocksTaken_ == 1 ? end_ : first);
  next_ = end_;
  while (Refill()) {
    whole.insert(whole.end(), next_, end_);
    next_ = end_;
  }
  if (failed_) return false;
  bytes = std::move(whole);
  return true;
}

}  // namespace fw
