/*
 * Writes numbers and length-prefixed strings, either straight into a ByteChunk or through a sink
 * in blocks of kBlock bytes. Errors stick: a failing sink or a misused string sequence sets
 * failed_, after which writes are dropped, and Finish reports it after flushing the last partial
 * block. A string is BeginString with its length, AppendToString pieces, then EndString; the
 * pieces must add up to the declared length.
 */
#include "fw/state_writer.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace fw {

StateWriter::StateWriter(Sink sink) : sink_(std::move(sink)) { block_.reserve(kBlock); }

StateWriter::StateWriter(ByteChunk& chunk) : chunk_(&chunk) {}

void StateWriter::Write(const void* bytes, std::size_t size) {
  if (failed_ || size == 0) return;
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  if (chunk_ != nullptr) {
    chunk_->PutBytes({from, size});
    return;
  }
  while (size > 0) {
    // Example: kBlock + 10 bytes into an empty block flush one full block and leave 10 buffered.
    const std::size_t n = std::min(size, kBlock - block_.size());
    block_.insert(block_.end(), from, from + n);
    from += n;
    size -= n;
    if (block_.size() == kBlock) Flush();
  }
}

void StateWriter::Flush() {
  std::size_t done = 0;
  while (!failed_ && done < block_.size()) {
    const std::uint64_t left = block_.size() - done;
    const std::int64_t wrote = sink_(block_.data() + done, left);
    // A sink that accepts nothing fails, so this loop cannot spin forever.
    if (wrote <= 0 || static_cast<std::uint64_t>(wrote) > left) {
      failed_ = true;
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  // Cleared even after a failure; failed_ already blocks further output.
  block_.clear();
}

void StateWriter::PutInt32(std::int32_t value) { Write(&value, sizeof value); }
void StateWriter::PutFloat32(float value) { Write(&value, sizeof value); }
void StateWriter::PutFloat64(double value) { Write(&value, sizeof value); }

void StateWriter::PutString(std::string_view text) {
  // The text stops at its first NUL, since AppendToString fails on one.
  text = text.substr(0, text.find('\0'));
  BeginString(text.size());
  AppendToString(text);
  EndString();
}

void StateWriter::BeginString(std::size_t size) {
  // A clamped length is still written, but failed_ makes Finish report the failure.
  if (inString_ || size > static_cast<std::size_t>(INT32_MAX)) failed_ = true;
  PutInt32(static_cast<std::int32_t>(std::min<std::size_t>(size, INT32_MAX)));
  inString_ = true;
  stringLeft_ = size;
}

void StateWriter::AppendToString(std::string_view piece) {
  if (!inString_ || piece.size() > stringLeft_ || piece.find('\0') != std::string_view::npos) {
    failed_ = true;
    return;
  }
  stringLeft_ -= piece.size();
  Write(piece.data(), piece.size());
}

void StateWriter::EndString() {
  if (!inString_ || stringLeft_ != 0) failed_ = true;
  inString_ = false;
}

void StateWriter::PutBytes(std::span<const std::uint8_t> bytes) { Write(bytes.data(), bytes.size()); }

// Does nothing in sink mode.
void StateWriter::Reserve(std::size_t more) {
  if (chunk_ != nullptr) chunk_->Reserve(more);
}

bool StateWriter::Finish() {
  if (inString_) failed_ = true;
  if (chunk_ == nullptr && !block_.empty()) Flush();
  return !failed_;
}

}  // namespace fw
