#include "byte_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kvhost {
namespace {

TEST(MemoryStream, PerCallLimitMovesOneByteAtATime) {
  MemoryStream sink(1);
  const std::uint8_t bytes[] = {1, 2, 3};
  EXPECT_EQ(sink.Write(bytes, 3), 1u);
  EXPECT_EQ(sink.Write(bytes + 1, 2), 1u);
  EXPECT_EQ(sink.Write(bytes + 2, 1), 1u);
  EXPECT_EQ(sink.Calls(), 3u);
  const std::vector<std::uint8_t> written = sink.TakeBytes();
  EXPECT_EQ(written, (std::vector<std::uint8_t>{1, 2, 3}));

  MemoryStream source(written, 1);
  std::uint8_t out[3] = {};
  EXPECT_EQ(source.Read(out, 3), 1u);
  EXPECT_EQ(source.Read(out + 1, 2), 1u);
  EXPECT_EQ(source.Read(out + 2, 1), 1u);
  EXPECT_EQ(source.Read(out, 3), 0u) << "end of stream";
  EXPECT_EQ(out[2], 3);
}

TEST(MemoryStream, SeekStaysInsideAndWritesOverwriteThenGrow) {
  MemoryStream stream;
  const std::uint8_t bytes[] = {1, 2, 3, 4};
  stream.Write(bytes, 4);
  EXPECT_FALSE(stream.Seek(-1));
  EXPECT_FALSE(stream.Seek(5));
  EXPECT_EQ(stream.Position(), 4u) << "a refused seek leaves the cursor";
  ASSERT_TRUE(stream.Seek(2));
  const std::uint8_t patch[] = {9, 9, 9};
  stream.Write(patch, 3);
  EXPECT_EQ(stream.TakeBytes(), (std::vector<std::uint8_t>{1, 2, 9, 9, 9}));
}

// A state larger than a block, written in pieces that straddle the blocks, read back and taken whole.
TEST(MemoryStream, LargeStatesSpanBlocks) {
  std::vector<std::uint8_t> state(700'001);
  for (std::size_t i = 0; i < state.size(); ++i) state[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  MemoryStream stream;
  for (std::size_t done = 0; done < state.size(); done += 65'537) {
    stream.Write(state.data() + done, std::min<std::size_t>(65'537, state.size() - done));
  }
  ASSERT_TRUE(stream.Seek(1));
  std::vector<std::uint8_t> read(state.size() - 1);
  EXPECT_EQ(stream.Read(read.data(), read.size()), read.size());
  EXPECT_TRUE(std::equal(read.begin(), read.end(), state.begin() + 1));
  EXPECT_EQ(stream.TakeBytes(), state);

  MemoryStream borrowed(state, MemoryStream::kUnlimited);
  ASSERT_TRUE(borrowed.Seek(300'000));
  const std::uint8_t patch[] = {1, 2};
  borrowed.Write(patch, 2);  // the first write copies the borrowed bytes
  std::vector<std::uint8_t> patched = state;
  patched[300'000] = 1;
  patched[300'001] = 2;
  EXPECT_EQ(borrowed.TakeBytes(), patched);
}

}  // namespace
}  // namespace kvhost
