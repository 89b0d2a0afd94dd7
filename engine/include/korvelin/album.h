#pragma once
// The song's link to an album table, and the table's rows as last read.
//
// Threads: every member of AlbumLink is guarded by AlbumLink::mutex, held for the whole of each read or change.
// It may be taken while the plug-in's project mutex is held, never the other way round.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "korvelin/overlay_host.h"

namespace korvelin {

struct AlbumSong {
  std::string songId;       // the row's key; never empty in a list of songs
  std::string title;
  double changedAt = 0.0;   // the greater stamp wins between rows of one song
  double carriedSeconds = 0.0;
  double extraValue = 0.0;  // kept and written back, never interpreted
  std::string workLogText;  // the song's whole work-log text
};

// A link block as read, before it replaces a link.
struct AlbumLinkBlock {
  std::string albumPath;
  std::string songId;
  std::string songTitle;
  std::vector<AlbumSong> songs;
};
// Reads a link block: a block without a song id gets a new one; any other text gives no link and no song id.
AlbumLinkBlock ReadAlbumLinkBlock(std::string_view text);

struct AlbumLink {
  // The link block of the state: "" when there is neither a path nor a song id. Takes the mutex.
  std::string ToText() const;
  // Replaces the whole link by a block; any other text unlinks and forgets the song id. Takes the mutex.
  void Parse(std::string_view text);
  // Replaces the whole link by a block read before, and clears the note and the own row. Takes the mutex;
  // allocates nothing.
  void Replace(AlbumLinkBlock&& block);

  mutable std::mutex mutex;
  // Counts the changes of the members below; every writer adds one, so that what is made from the link (the album
  // page's data) is made again only when it changed.
  std::uint64_t changes = 0;
  std::string albumPath;  // "" = no table linked
  std::string songId;
  std::string songTitle;
  std::string albumNote;
  std::vector<AlbumSong> songs;
  AlbumSong ownSong;
  bool ownSongValid = false;
};

// The album page's data.
struct AlbumSnapshot {
  std::string albumName;
  std::string albumLocation;
  std::string albumNote;
  std::string songTitle;
  std::string rememberedAlbumName;
  std::vector<AlbumPageRow> albumRows;  // in the natural order of the titles
  double albumTotalSeconds = 0.0;
};

// The album page's data from a link, under its mutex: the album's names, and one row per stored song and for the
// own row (which wins over a stored row of its id), in the natural order of the titles. rememberedAlbumPath is read
// under the same lock.
AlbumSnapshot MakeAlbumSnapshot(const AlbumLink& link, const std::string& rememberedAlbumPath,
                                const std::string& projectName);
// The same for a caller that holds the link's mutex.
AlbumSnapshot MakeAlbumSnapshotLocked(const AlbumLink& link, const std::string& rememberedAlbumPath,
                                      const std::string& projectName);

// The album table text: "KORVELIN-ALBUM 1\n", then one "S" row per song.
std::string WriteAlbumTable(const std::vector<AlbumSong>& songs);
// Its well-formed rows, one per song id (the greater changedAt wins, first appearance keeps the place).
std::vector<AlbumSong> ParseAlbumTable(std::string_view text);

// A cursor over a text, for reading the link block line by line.
struct LineCursor {
  std::string_view text;
  std::size_t pos = 0;
};
// The unescaped line at the cursor; moves behind its line feed. Empty at the end.
std::string ReadEscapedLine(LineCursor& cursor);
// 16 lower-case hexadecimal digits from the random device and the wall clock.
std::string NewSongId();

// A song's working time: its live entries of at least one second, plus its carried seconds.
double WorkLogStats(const AlbumSong& song);
// Puts a song into a list: replaces the row of the same id when it is newer, else appends it.
void MergeAlbumSong(std::vector<AlbumSong>& songs, const AlbumSong& song);
// Natural order: digit runs compare as numbers, ASCII letters without case.
bool NaturalLess(std::string_view a, std::string_view b);
// The file name of a path without its last extension.
std::string AlbumNameFromPath(std::string_view path);
// "parent / folder" of the path's last two folders ("iCloud Drive" for Apple's cloud folder).
std::string AlbumLocationText(std::string_view path);

}  // namespace korvelin
