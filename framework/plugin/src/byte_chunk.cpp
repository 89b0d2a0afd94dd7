/*
 * Keeps a plug-in's state as a growing byte vector of items: int32, float32 and float64 as their
 * raw bytes, and strings as an int32 count followed by that many bytes with no terminator. Writers
 * append at the end; readers take a position and return the position after the item, or -1 when it
 * does not fit. A string built in pieces starts with BeginString, which writes a zero count and
 * returns its offset. EndString is then called with that offset; it cuts the text at its first NUL
 * and writes the real count over the zero.
 */
#include "fw/byte_chunk.h"

#include <bit>
#include <climits>
#include <cstring>

#include "platform/large_memory.h"

namespace fw {

// Values are copied as native bytes, so this assertion pins the stored layout to little-endian.
static_assert(std::endian::native == std::endian::little, "the chunk layout is little-endian");
static_assert(sizeof(float) == 4 && sizeof(double) == 8);

namespace {
template <typename T>
void Append(std::vector<std::uint8_t>& bytes, T value) {
  std::uint8_t raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  bytes.insert(bytes.end(), raw, raw + sizeof(T));
}
}  // namespace

void ByteChunk::PutInt32(std::int32_t value) { Append(bytes_, value); }
void ByteChunk::PutFloat32(float value) { Append(bytes_, value); }
void ByteChunk::PutFloat64(double value) { Append(bytes_, value); }

void ByteChunk::PutString(std::string_view text) {
  // With no NUL, find gives npos and the whole text stays; "ab\0cd" is stored as count 2 followed
  // by "ab".
  text = text.substr(0, text.find('\0'));
  PutInt32(static_cast<std::int32_t>(text.size()));
  AppendToString(text);
}

std::size_t ByteChunk::BeginString() {
  const std::size_t mark = bytes_.size();
  PutInt32(0);
  return mark;
}

void ByteChunk::AppendToString(std::string_view piece) {
  // As bytes, so that a long text's many pieces are copied as blocks rather than converted one by one.
  const auto* begin = reinterpret_cast<const std::uint8_t*>(piece.data());
  bytes_.insert(bytes_.end(), begin, begin + piece.size());
}

void ByteChunk::EndString(std::size_t mark) {
  const std::size_t begin = mark + 4;
  // A mark whose count field would not lie within the bytes leaves them unchanged.
  if (mark > bytes_.size() || bytes_.size() < begin) return;
  // As PutString: nothing from the first NUL byte on.
  const auto* text = bytes_.data() + begin;
  if (const void* nul = std::memchr(text, 0, bytes_.size() - begin)) {
    bytes_.resize(begin + static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - text));
  }
  const auto count = static_cast<std::int32_t>(bytes_.size() - begin);
  std::memcpy(bytes_.data() + mark, &count, sizeof count);
}

void ByteChunk::Reserve(std::size_t more) {
  const std::size_t before = bytes_.capacity();
  bytes_.reserve(bytes_.size() + more);
  if (bytes_.capacity() != before) {
    platform::PreferLargePages(bytes_.data() + bytes_.size(), bytes_.capacity() - bytes_.size());
  }
}

void ByteChunk::PutBytes(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

namespace {
template <typename T>
int Read(const std::vector<std::uint8_t>& bytes, T& value, int pos, bool fits) {
  if (!fits) return -1;
  std::memcpy(&value, bytes.data() + pos, sizeof(T));
  return pos + static_cast<int>(sizeof(T));
}
}  // namespace

int ByteChunk::GetInt32(std::int32_t& value, int pos) const { return Read(bytes_, value, pos, Fits(pos, 4)); }
int ByteChunk::GetFloat32(float& value, int pos) const { return Read(bytes_, value, pos, Fits(pos, 4)); }
int ByteChunk::GetFloat64(double& value, int pos) const { return Read(bytes_, value, pos, Fits(pos, 8)); }

int ByteChunk::GetString(std::string& text, int pos) const {
  std::string_view view;
  const int next = GetStringView(view, pos);
  if (next >= 0) text.assign(view);
  return next;
}

int ByteChunk::GetStringView(std::string_view& text, int pos) const {
  text = {};
  std::int32_t count = 0;
  int start = GetInt32(count, pos);
  if (start < 0 || count < 0) return -1;
  auto n = static_cast<std::size_t>(count);
  // A count that runs past the end yields an empty view and the position past it, capped at
  // INT_MAX: start 8 with count 100 in 20 bytes returns 108.
  if (!Fits(start, n)) {
    long long past = static_cast<long long>(start) + count;
    return past > INT_MAX ? INT_MAX : static_cast<int>(past);
  }
  const char* begin = reinterpret_cast<const char*>(bytes_.data()) + start;
  std::string_view raw(begin, n);
  text = raw.substr(0, raw.find('\0'));
  // The position moves by the whole count even when the text stops early at a NUL.
  return start + count;
}

}  // namespace fw
