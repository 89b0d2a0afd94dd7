#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "fw/number_text.h"
#include "korvelin/album.h"
#include "korvelin/tab_fields.h"
#include "platform/large_memory.h"
#include "platform/services.h"

namespace korvelin {

namespace {
constexpr std::string_view kAlbumMagic = "KORVELIN-ALBUM ";
constexpr std::string_view kAlbumMagicLine = "KORVELIN-ALBUM 1\n";
constexpr std::string_view kLinkMagicLine = "ALBUMLINK 1\n";
constexpr std::size_t kSongFields = 7;
}  // namespace

std::string WriteAlbumTable(const std::vector<AlbumSong>& songs) {
  std::string text(kAlbumMagicLine);
  for (const AlbumSong& s : songs) {
    text.append("S\t");
    AppendEscapedField(text, s.songId);
    text.push_back('\t');
    AppendEscapedField(text, s.title);
    for (double number : {s.changedAt, s.carriedSeconds, s.extraValue}) {
      text.push_back('\t');
      fw::AppendFixed(text, number, 3);
    }
    text.push_back('\t');
    AppendEscapedField(text, s.workLogText);
    text.push_back('\n');
  }
  return text;
}

namespace {

// Where each song id stands in the list being read: open addressing over the songs' own ids, so that a table of
// hundreds of thousands of songs costs one array of slots and no node or key copy per song. A slot keeps half of
// its id's hash beside the index, so that probing past other songs' slots touches neither those songs nor their ids.
class SongIdIndex {
 public:
  // Room for `songs` ids at a load of at most one half.
  explicit SongIdIndex(std::size_t songs) {
    std::size_t size = 16;
    while (size < 2 * songs) size *= 2;
    slots_.assign(size, kEmpty);
  }
  // The index of the song with this id, or, when there is none, `next` after recording it as that song's.
  std::size_t FindOrAdd(const std::vector<AlbumSong>& songs, std::string_view id, std::size_t next) {
    const std::size_t hash = std::hash<std::string_view>{}(id);
    const auto tag = static_cast<std::uint64_t>(hash >> 32) << 32;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const std::uint64_t slot = slots_[i];
      if (slot == kEmpty) {
        slots_[i] = tag | static_cast<std::uint32_t>(next);
        return next;
      }
      const auto index = static_cast<std::uint32_t>(slot);
      if ((slot & ~std::uint64_t{0xffffffffu}) == tag && songs[index].songId == id) return index;
    }
  }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  std::vector<std::uint64_t> slots_;
};

constexpr std::string_view kSongRowStart = "S\t";

}  // namespace

std::vector<AlbumSong> ParseAlbumTable(std::string_view text) {
  std::vector<AlbumSong> songs;
  // The first line must begin with the magic word and its blank.
  if (!text.starts_with(kAlbumMagic)) return songs;
  const std::size_t firstEnd = text.find('\n');
  if (firstEnd == std::string_view::npos) return songs;
  text.remove_prefix(firstEnd + 1);
  // Rows begin with the tag "S" and a tab; no other line can be one. Counted first, so that the list and the index
  // are made once at their size (a text of other lines reserves nothing).
  std::size_t rows = 0;
  ForEachLineStartingWith(text, kSongRowStart, [&rows](std::string_view) { ++rows; });
  if (rows >= 0xffffffffu) return songs;  // no chunk holds four billion rows
  songs.reserve(rows);
  platform::PreferLargePages(songs.data(), songs.capacity() * sizeof(AlbumSong));
  SongIdIndex indexById(rows);
  std::array<std::string_view, kSongFields> fields;
  ForEachLineStartingWith(text, kSongRowStart, [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (SplitTabsInto(line, fields) < kSongFields || fields[0] != "S") return;
    AlbumSong song;
    song.changedAt = fw::ParseLeadingDouble(fields[3]);
    song.carriedSeconds = fw::ParseLeadingDouble(fields[4]);
    song.extraValue = fw::ParseLeadingDouble(fields[5]);
    if (!std::isfinite(song.changedAt) || !std::isfinite(song.carriedSeconds) || !std::isfinite(song.extraValue)) {
      return;
    }
    song.songId = UnescapeField(fields[1]);
    // The writer drops carriage returns, so ids that differ only in them become one id at the next save: they are
    // compared, and kept, as they will be written.
    std::erase(song.songId, '\r');
    if (song.songId.empty()) return;
    song.title = UnescapeField(fields[2]);
    song.workLogText = UnescapeField(fields[6]);
    const std::size_t at = indexById.FindOrAdd(songs, song.songId, songs.size());
    if (at == songs.size()) {
      songs.push_back(std::move(song));
      return;
    }
    AlbumSong& stored = songs[at];
    if (stored.changedAt < song.changedAt) stored = std::move(song);
  });
  return songs;
}

std::string ReadEscapedLine(LineCursor& cursor) {
  if (cursor.pos >= cursor.text.size()) {
    cursor.pos = cursor.text.size();
    return {};
  }
  std::size_t end = cursor.text.find('\n', cursor.pos);
  std::string_view line;
  if (end == std::string_view::npos) {
    line = cursor.text.substr(cursor.pos);
    cursor.pos = cursor.text.size();
  } else {
    line = cursor.text.substr(cursor.pos, end - cursor.pos);
    cursor.pos = end + 1;
  }
  return UnescapeField(line);
}

std::string NewSongId() {
  platform::Services& services = platform::Services::Current();
  std::uint64_t r1 = services.Random32();
  std::uint64_t r2 = services.Random32();
  double wall = services.WallSeconds() * 1000.0;
  std::uint64_t millis = (std::isfinite(wall) && wall > 0.0 && wall < 1.8e19) ? static_cast<std::uint64_t>(wall) : 0;
  std::mt19937_64 twister((r1 << 32 | r2) ^ millis);
  char id[24];
  std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(twister()));
  return id;
}

std::string AlbumLink::ToText() const {
  std::lock_guard<std::mutex> lock(mutex);
  if (albumPath.empty() && songId.empty()) return {};
  std::string text(kLinkMagicLine);
  for (const std::string* line : {&albumPath, &songId, &songTitle}) {
    AppendEscapedField(text, *line);
    text.push_back('\n');
  }
  text.append(WriteAlbumTable(songs));
  return text;
}

AlbumLinkBlock ReadAlbumLinkBlock(std::string_view text) {
  AlbumLinkBlock block;
  if (text.substr(0, kLinkMagicLine.size()) != kLinkMagicLine) return block;
  LineCursor cursor{text, kLinkMagicLine.size()};
  // A line of carriage returns only is written back as an empty line; it reads as one now, so that the link saves
  // and restores to the same block (an empty path reads no table, an empty id gets a new one).
  for (std::string* line : {&block.albumPath, &block.songId, &block.songTitle}) {
    *line = ReadEscapedLine(cursor);
    if (line->find_first_not_of('\r') == std::string::npos) line->clear();
  }
  if (!block.albumPath.empty()) block.songs = ParseAlbumTable(text.substr(cursor.pos));
  if (block.songId.empty()) block.songId = NewSongId();
  return block;
}

void AlbumLink::Replace(AlbumLinkBlock&& block) {
  std::lock_guard<std::mutex> lock(mutex);
  ++changes;
  albumPath = std::move(block.albumPath);
  songId = std::move(block.songId);
  songTitle = std::move(block.songTitle);
  songs = std::move(block.songs);
  albumNote.clear();
  ownSongValid = false;
}

void AlbumLink::Parse(std::string_view text) { Replace(ReadAlbumLinkBlock(text)); }

}  // namespace korvelin
