#include "fw/formats/whole_stream.h"

#include <algorithm>

#include "platform/large_memory.h"

namespace fw {

namespace {
constexpr std::size_t kReadBlock = 64 * 1024;
}  // namespace

StreamReadResult ReadWholeStream(const StreamReadFunc& read, std::vector<std::uint8_t>& bytes, std::size_t maxSize) {
  bytes.clear();
  std::vector<std::uint8_t> block(kReadBlock);
  for (;;) {
    // One byte beyond the limit is asked for, so that a stream of exactly maxSize bytes is taken whole.
    const std::size_t ask = std::min(kReadBlock, maxSize + 1 - bytes.size());
    const std::int64_t got = read(block.data(), ask);
    if (got < 0 || static_cast<std::uint64_t>(got) > ask) {
      bytes.clear();
      return StreamReadResult::kError;
    }
    if (got == 0) return StreamReadResult::kOk;
    if (bytes.size() + static_cast<std::size_t>(got) > bytes.capacity()) {
      // Growing by doubling, with large pages for a large state: few page faults however long the project.
      const std::size_t needed = bytes.size() + static_cast<std::size_t>(got);
      bytes.reserve(std::max(std::min(2 * bytes.capacity(), maxSize + kReadBlock), needed));
      platform::PreferLargePages(bytes.data(), bytes.capacity());
    }
    bytes.insert(bytes.end(), block.begin(), block.begin() + got);
    if (bytes.size() > maxSize) {
      bytes.clear();
      return StreamReadResult::kTooLarge;
    }
  }
}

bool WriteWholeStream(const StreamWriteFunc& write, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::uint64_t left = bytes.size() - done;
    const std::int64_t wrote = write(bytes.data() + done, left);
    if (wrote <= 0 || static_cast<std::uint64_t>(wrote) > left) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace fw
