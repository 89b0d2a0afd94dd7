/*
 * Checks that MemoryStream's per-call limit caps how many bytes each Read or Write moves. Also
 * checks its seek bounds and its overwrite-then-grow writes.
 */
#include "byte_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kvhost {
namespace {

TEST(MemoryStream, PerCallLimitMovesOneByteAtATime) {
  // With a limit of 1, writes of 3, 2 and 1 bytes each move only their first byte, so three calls
  // store 1, 2, 3.
  MemoryStream sink(1);
  const std::uint8_t bytes[] = {1, 2, 3};
  EXPECT_EQ(sink.Write(bytes, 3), 1u);
  EXPECT_EQ(sink.Write(bytes + 1, 2), 1u);
  EXPECT_EQ(sink.Write(bytes + 2, 1), 1u);
  EXPECT_EQ(std::vector<std::uint8_t>(sink.Bytes().begin(), sink.Bytes().end()), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(sink.Calls(), 3u);

  MemoryStream source(sink.Bytes(), 1);
  std::uint8_t out[3] = {};
  EXPECT_EQ(source.Read(out, 3), 1u);
  EXPECT_EQ(source.Read(out + 1, 2), 1u);
  EXPECT_EQ(source.Read(out + 2, 1), 1u);
  // After three one-byte reads the cursor sits at the end, so the next read moves nothing.
  EXPECT_EQ(source.Read(out, 3), 0u) << "end of stream";
  EXPECT_EQ(out[2], 3);
}

TEST(MemoryStream, SeekStaysInsideAndWritesOverwriteThenGrow) {
  MemoryStream stream;
  const std::uint8_t bytes[] = {1, 2, 3, 4};
  stream.Write(bytes, 4);
  // Only positions 0 through the current size (4 here) are accepted.
  EXPECT_FALSE(stream.Seek(-1));
  EXPECT_FALSE(stream.Seek(5));
  EXPECT_EQ(stream.Position(), 4u) << "a refused seek leaves the cursor";
  ASSERT_TRUE(stream.Seek(2));
  const std::uint8_t patch[] = {9, 9, 9};
  // Writing 3 bytes at position 2 overwrites 3 and 4 and appends one byte, so the size grows from
  // 4 to 5.
  stream.Write(patch, 3);
  EXPECT_EQ(std::vector<std::uint8_t>(stream.Bytes().begin(), stream.Bytes().end()),
            (std::vector<std::uint8_t>{1, 2, 9, 9, 9}));
}

}  // namespace
}  // namespace kvhost
