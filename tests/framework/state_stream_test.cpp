// A plug-in's state written to and read from a host's stream item by item, as it is to and from a chunk in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fw/byte_chunk.h"
#include "fw/state_reader.h"
#include "fw/state_writer.h"

namespace {

// A host's stream in memory that moves at most `perCall` bytes a call.
struct Stream {
  std::vector<std::uint8_t> bytes;
  // The largest size_t means each call moves all it is asked for.
  std::size_t perCall = static_cast<std::size_t>(-1);
  std::size_t readAt = 0;
  // -1 means the stream never fails.
  std::int64_t failAfter = -1;  // a call fails once this many bytes have moved

  fw::StateWriter::Sink Sink() {
    return [this](const void* buffer, std::uint64_t size) -> std::int64_t {
      // The check comes before the insert, so one call may carry bytes past failAfter and only the
      // call after it fails. With perCall 3 and failAfter 4, the first two calls succeed and the
      // third fails.
      if (failAfter >= 0 && bytes.size() >= static_cast<std::size_t>(failAfter)) return -1;
      const std::size_t n = std::min<std::size_t>(size, perCall);
      const auto* from = static_cast<const std::uint8_t*>(buffer);
      bytes.insert(bytes.end(), from, from + n);
      return static_cast<std::int64_t>(n);
    };
  }
  fw::StateReader::Source Source() {
    return [this](void* buffer, std::uint64_t size) -> std::int64_t {
      if (failAfter >= 0 && readAt >= static_cast<std::size_t>(failAfter)) return -1;
      // Once readAt reaches the end, a read returns 0.
      const std::size_t n = std::min({static_cast<std::size_t>(size), perCall, bytes.size() - readAt});
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(readAt), n, static_cast<std::uint8_t*>(buffer));
      readAt += n;
      return static_cast<std::int64_t>(n);
    };
  }
};

// A text longer than the blocks a stream moves in.
std::string LongText() {
  std::string text;
  // Rows are appended until the text reaches 200000 bytes, which is longer than a 70000-byte step
  // and spans many 9999-byte pieces.
  for (int i = 0; text.size() < 200'000; ++i) text += "row " + std::to_string(i) + "\n";
  return text;
}

void WriteItems(fw::StateWriter& out, const std::string& longText) {
  out.PutInt32(7);
  out.PutFloat64(-2.5);
  out.PutString(std::string("ab\0cd", 5));  // up to the NUL
  // BeginString announces the full length up front, and the pieces of 9999 bytes, the last one
  // shorter, must add up to it before EndString.
  out.BeginString(longText.size());
  for (std::size_t at = 0; at < longText.size(); at += 9'999) out.AppendToString(longText.substr(at, 9'999));
  out.EndString();
  out.PutFloat32(0.75f);
  const std::uint8_t tail[] = {1, 2, 3, 4, 5};
  // Five raw bytes follow the items; the reader later takes the first four as the little-endian
  // int32 0x04030201.
  out.PutBytes(tail);
}

TEST(StateStreams, ItemsGoThroughStreamsOfAnyStepAsThroughAChunk) {
  const std::string longText = LongText();
  fw::ByteChunk chunk;
  {
    fw::StateWriter out(chunk);
    WriteItems(out, longText);
    ASSERT_TRUE(out.Finish());
  }
  // With steps of 1, 7, 70000 and unlimited bytes a call, the streamed bytes must equal the
  // chunk's byte for byte.
  for (std::size_t perCall : {std::size_t{1}, std::size_t{7}, std::size_t{70'000}, static_cast<std::size_t>(-1)}) {
    SCOPED_TRACE(perCall);
    Stream stream;
    stream.perCall = perCall;
    {
      fw::StateWriter out(stream.Sink());
      WriteItems(out, longText);
      ASSERT_TRUE(out.Finish());
    }
    EXPECT_EQ(stream.bytes, chunk.Bytes());

    fw::StateReader in(stream.Source());
    std::int32_t i = 0;
    double d = 0.0;
    std::string s;
    std::string pieces;
    bool whole = false;
    float f = 0.0f;
    // Positions run 4 after the int32, 12 after the float64 and 18 after "ab" (a 4-byte count plus
    // 2 bytes). The long string's count then takes bytes 18 to 22, so 22 plus its length follows
    // it.
    EXPECT_EQ(in.GetInt32(i), 4);
    EXPECT_EQ(in.GetFloat64(d), 12);
    EXPECT_EQ(in.GetString(s), 18);
    // The long string is handed over in pieces, and whole is set once all of it has arrived.
    const int afterLong = in.GetStringPieces([&](std::string_view p) { pieces.append(p); }, whole);
    EXPECT_EQ(afterLong, 22 + static_cast<int>(longText.size()));
    EXPECT_EQ(in.GetFloat32(f), afterLong + 4);
    // ReadToEnd takes the rest of the stream, so EndPosition equals the chunk's size and the
    // trailing bytes can still be read as items.
    ASSERT_TRUE(in.ReadToEnd());
    EXPECT_EQ(in.EndPosition(), chunk.Size());
    std::int32_t wrapperData = 0;
    EXPECT_EQ(in.GetInt32(wrapperData), afterLong + 8) << "the bytes after the items stay readable";
    EXPECT_EQ(wrapperData, 0x04030201);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(d, -2.5);
    EXPECT_EQ(s, "ab");
    EXPECT_TRUE(whole);
    EXPECT_EQ(pieces, longText);
    EXPECT_EQ(f, 0.75f);
    EXPECT_FALSE(in.Failed());
  }
}

TEST(StateStreams, AWriterFailsWhenItsStringPiecesOrItsStreamFail) {
  struct Case {
    const char* what;
    std::size_t announced;
    std::vector<std::string> pieces;
    std::int64_t failAfter;
  };
  // Only the "whole" case sends pieces that match the announced count, contain no NUL and go
  // through a working stream, so only there does Finish succeed.
  const Case cases[] = {
      {"whole", 6, {"abc", "def"}, -1},
      {"fewer bytes than announced", 6, {"abc"}, -1},
      {"more bytes than announced", 2, {"abc"}, -1},
      {"a NUL byte in a piece", 3, {std::string("a\0c", 3)}, -1},
      {"the stream fails", 6, {"abc", "def"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stream stream;
    stream.perCall = 3;
    stream.failAfter = c.failAfter;
    fw::StateWriter out(stream.Sink());
    out.BeginString(c.announced);
    for (const std::string& p : c.pieces) out.AppendToString(p);
    out.EndString();
    EXPECT_EQ(out.Finish(), std::string(c.what) == "whole");
  }
}

TEST(StateStreams, AReaderRefusesCutItemsFailingStreamsAndStatesOverTheLimit) {
  fw::ByteChunk chunk;
  chunk.PutInt32(1);
  // The count claims 100 bytes, but only the 9 bytes of "short" (count and text) follow it.
  chunk.PutInt32(100);  // a string count running past the end
  chunk.PutString("short");

  Stream cut;
  cut.bytes = chunk.Bytes();
  cut.perCall = 2;
  fw::StateReader in(cut.Source());
  std::int32_t value = 0;
  std::string text = "kept";
  EXPECT_EQ(in.GetInt32(value), 4);
  // 4 + 4 + 100 = 108, the same past-the-end position a ByteChunk would give.
  EXPECT_EQ(in.GetString(text), 108) << "the position past the end, as a chunk gives it";
  EXPECT_EQ(text, "") << "a cut string reads as empty";
  EXPECT_EQ(in.GetInt32(value), -1) << "nothing after it can be read";

  Stream negative;
  // FF FF FF FF read as a little-endian int32 is -1, a negative count that fails the read and
  // keeps text.
  negative.bytes = {0xFF, 0xFF, 0xFF, 0xFF, 'x'};
  fw::StateReader negativeIn(negative.Source());
  text = "kept";
  EXPECT_EQ(negativeIn.GetString(text), -1);
  EXPECT_EQ(text, "kept");

  Stream failing;
  failing.bytes.assign(300'000, 0);
  failing.perCall = 1000;
  // The source fails once 150000 bytes have been read, half the state, and Failed() then reports
  // it.
  failing.failAfter = 150'000;
  fw::StateReader failingIn(failing.Source());
  EXPECT_EQ(failingIn.GetInt32(value), 4);
  EXPECT_FALSE(failingIn.ReadToEnd());
  EXPECT_TRUE(failingIn.Failed());

  Stream large;
  large.bytes.assign(300'000, 0);
  // A limit of 200000 bytes is smaller than the 300000-byte state.
  fw::StateReader limited(large.Source(), 200'000);
  EXPECT_EQ(limited.GetInt32(value), 4);
  EXPECT_FALSE(limited.ReadToEnd()) << "longer than the largest state";
}

// A state kept as it came (a newer version's) is read whole after its first item, however the stream moves.
TEST(StateStreams, AStateIsTakenWholeAfterItsFirstItem) {
  std::vector<std::uint8_t> state(150'001);
  for (std::size_t i = 0; i < state.size(); ++i) state[i] = static_cast<std::uint8_t>(i * 13 + i / 241);
  for (std::size_t perCall : {std::size_t{1}, std::size_t{4'096}, static_cast<std::size_t>(-1)}) {
    SCOPED_TRACE(perCall);
    Stream stream;
    stream.bytes = state;
    stream.perCall = perCall;
    fw::StateReader in(stream.Source());
    std::int32_t version = 0;
    ASSERT_EQ(in.GetInt32(version), 4);
    std::vector<std::uint8_t> whole;
    // ReadWhole yields the entire state, including the four bytes already taken as version.
    ASSERT_TRUE(in.ReadWhole(whole));
    EXPECT_EQ(whole, state);
  }
  // A reader over memory that starts at position 3 gives the bytes from index 3 to the end.
  fw::StateReader memory(state, 3);
  std::vector<std::uint8_t> fromThree;
  ASSERT_TRUE(memory.ReadWhole(fromThree));
  EXPECT_TRUE(std::equal(fromThree.begin(), fromThree.end(), state.begin() + 3, state.end()));
}

}  // namespace
