// Whole states through host streams that move any number of bytes per call, fail, or never end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fw/formats/whole_stream.h"

namespace {

// A source of `total` bytes (value i & 0xFF) that hands out at most `perCall` per read.
struct Source {
  std::uint64_t total;
  std::uint64_t perCall;
  std::uint64_t pos = 0;
  std::uint64_t calls = 0;
  std::int64_t operator()(void* buffer, std::uint64_t size) {
    ++calls;
    const std::uint64_t n = std::min({size, perCall, total - pos});
    for (std::uint64_t i = 0; i < n; ++i) static_cast<std::uint8_t*>(buffer)[i] = static_cast<std::uint8_t>(pos + i);
    pos += n;
    return static_cast<std::int64_t>(n);
  }
};

TEST(WholeStream, ReadsOneByteAtATime) {
  Source source{1000, 1};
  std::vector<std::uint8_t> bytes;
  // std::ref hands ReadWholeStream a reference to the functor, so the pos and calls counters
  // checked afterwards belong to source and not to a copy.
  ASSERT_EQ(fw::ReadWholeStream(std::ref(source), bytes), fw::StreamReadResult::kOk);
  ASSERT_EQ(bytes.size(), 1000u);
  EXPECT_EQ(bytes[999], static_cast<std::uint8_t>(999));
  // The 1000 one-byte reads are followed by one more read that returns 0, and that zero-byte read
  // ends the stream.
  EXPECT_EQ(source.calls, 1001u);
}

TEST(WholeStream, RefusesAStreamLargerThanTheLimitWithoutReadingItAll) {
  // A total of ~0ull with 4096 bytes a call never runs dry within the 10000-byte limit.
  Source endless{~0ull, 4096};
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(fw::ReadWholeStream(std::ref(endless), bytes, 10000), fw::StreamReadResult::kTooLarge);
  EXPECT_TRUE(bytes.empty());
  // The reader stops once it holds at most one byte past the limit, so it never drains the stream,
  // and it leaves bytes empty when it refuses.
  EXPECT_LE(endless.pos, 10001u);
  // Exactly the limit is taken.
  Source exact{10000, 3000};
  // Reads of 3000, 3000, 3000 and 1000 bytes, then a zero read, give exactly the limit, which is
  // accepted.
  EXPECT_EQ(fw::ReadWholeStream(std::ref(exact), bytes, 10000), fw::StreamReadResult::kOk);
  EXPECT_EQ(bytes.size(), 10000u);
}

TEST(WholeStream, ReadErrorsAndImpossibleCountsAreErrors) {
  std::vector<std::uint8_t> bytes;
  int calls = 0;
  // Calls 1 and 2 return one byte each and call 3 returns -1, so the two bytes already taken are
  // dropped and bytes stays empty.
  auto failing = [&](void*, std::uint64_t) -> std::int64_t { return ++calls < 3 ? 1 : -1; };
  EXPECT_EQ(fw::ReadWholeStream(failing, bytes), fw::StreamReadResult::kError);
  EXPECT_TRUE(bytes.empty());
  // A count one larger than the buffer that was asked for is impossible and counts as a read
  // error.
  auto liar = [](void*, std::uint64_t size) -> std::int64_t { return static_cast<std::int64_t>(size) + 1; };
  EXPECT_EQ(fw::ReadWholeStream(liar, bytes), fw::StreamReadResult::kError);
}

TEST(WholeStream, WritesThroughShortWritesAndStopsOnFailureOrNoProgress) {
  std::vector<std::uint8_t> data(777);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
  std::vector<std::uint8_t> sink;
  // Only the first byte of each buffer is taken and 1 is reported, so the writer must advance by
  // the reported count, here over 777 calls.
  auto oneByte = [&](const void* buffer, std::uint64_t) -> std::int64_t {
    sink.push_back(*static_cast<const std::uint8_t*>(buffer));
    return 1;
  };
  ASSERT_TRUE(fw::WriteWholeStream(oneByte, data));
  EXPECT_EQ(sink, data);
  EXPECT_FALSE(fw::WriteWholeStream([](const void*, std::uint64_t) -> std::int64_t { return -1; }, data));
  // A sink that reports 0 bytes makes no progress, and the writer gives up instead of looping.
  EXPECT_FALSE(fw::WriteWholeStream([](const void*, std::uint64_t) -> std::int64_t { return 0; }, data));
  // Empty data is written successfully even through a sink that always fails.
  EXPECT_TRUE(fw::WriteWholeStream([](const void*, std::uint64_t) -> std::int64_t { return -1; }, {}));
}

}  // namespace
