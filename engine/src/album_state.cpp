#include <algorithm>
#include <limits>

#include "korvelin/album.h"
#include "korvelin/album_table_path.h"
#include "korvelin/korvelin.h"
#include "korvelin/project_title.h"
#include "korvelin/tab_fields.h"
#include "korvelin/work_log.h"
#include "platform/services.h"

namespace korvelin {

namespace {
// Calls f(start, seconds) for each entry of a work-log text that counts in the album's sums: the rows WorkLog::Parse
// would keep, live, of at least one second, in text order. No entries are built: this runs for every song whenever
// the album page's data is made.
template <typename F>
void ForEachCountedEntry(std::string_view text, F&& f) {
  ForEachLineStartingWith(text, "E\t", [&](std::string_view line) {
    WorkLogRow row;
    if (!ReadWorkLogRow(line, row) || row.deleted) return;
    double seconds = row.end - row.start > 0.0 ? row.end - row.start : 0.0;
    if (seconds >= 1.0) f(row.start, seconds);
  });
}
}  // namespace

double WorkLogStats(const AlbumSong& song) {
  // Summed in the order Parse leaves the entries (by start, equal starts in text order), so the sum is the same to
  // the last bit. A saved log is in that order already; any other is sorted first.
  double sum = 0.0;
  double lastStart = -std::numeric_limits<double>::infinity();
  bool ordered = true;
  ForEachCountedEntry(song.workLogText, [&](double start, double seconds) {
    ordered = ordered && start >= lastStart;
    lastStart = start;
    sum += seconds;
  });
  if (!ordered) {
    std::vector<std::pair<double, double>> counted;  // start, seconds
    ForEachCountedEntry(song.workLogText, [&](double start, double seconds) { counted.emplace_back(start, seconds); });
    std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    sum = 0.0;
    for (const auto& entry : counted) sum += entry.second;
  }
  return sum + std::max(0.0, song.carriedSeconds);
}

void MergeAlbumSong(std::vector<AlbumSong>& songs, const AlbumSong& song) {
  if (song.songId.empty()) return;
  for (AlbumSong& stored : songs) {
    if (stored.songId != song.songId) continue;
    if (stored.changedAt < song.changedAt) stored = song;
    return;
  }
  songs.push_back(song);
}

namespace {
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
unsigned char LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

std::string_view DigitRun(std::string_view s, std::size_t from) {
  std::size_t end = from;
  while (end < s.size() && IsDigit(static_cast<unsigned char>(s[end]))) ++end;
  return s.substr(from, end - from);
}

std::string_view WithoutLeadingZeros(std::string_view run) {
  std::size_t first = run.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : run.substr(first);
}
}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0, k = 0;
  for (;;) {
    if (i >= a.size() || k >= b.size()) return a.size() - i < b.size() - k;
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[k]);
    if (IsDigit(ca) && IsDigit(cb)) {
      std::string_view runA = DigitRun(a, i), runB = DigitRun(b, k);
      std::string_view na = WithoutLeadingZeros(runA), nb = WithoutLeadingZeros(runB);
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i += runA.size();
      k += runB.size();
      continue;
    }
    ca = LowerAscii(ca);
    cb = LowerAscii(cb);
    if (ca != cb) return ca < cb;
    ++i;
    ++k;
  }
}

std::string AlbumNameFromPath(std::string_view path) {
  std::size_t cut = path.find_last_of("/\\");
  std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot != 0) name = name.substr(0, dot);
  return std::string(name);
}

std::string AlbumLocationText(std::string_view path) {
  std::vector<std::string_view> folders;
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '/' && path[i] != '\\') continue;
    if (i > start) folders.push_back(path.substr(start, i - start));
    start = i + 1;
  }
  if (folders.empty()) return {};
  if (folders.size() == 1) return std::string(folders[0]);
  std::string_view parent = folders[folders.size() - 2];
  if (parent == "com~apple~CloudDocs") parent = "iCloud Drive";
  return std::string(parent) + " / " + std::string(folders.back());
}

AlbumSnapshot MakeAlbumSnapshot(const AlbumLink& link, const std::string& rememberedAlbumPath,
                                const std::string& projectName) {
  std::lock_guard<std::mutex> lock(link.mutex);
  return MakeAlbumSnapshotLocked(link, rememberedAlbumPath, projectName);
}

AlbumSnapshot MakeAlbumSnapshotLocked(const AlbumLink& link, const std::string& rememberedAlbumPath,
                                      const std::string& projectName) {
  AlbumSnapshot snapshot;
  if (!rememberedAlbumPath.empty()) snapshot.rememberedAlbumName = AlbumNameFromPath(rememberedAlbumPath);
  if (link.albumPath.empty()) return snapshot;
  snapshot.albumName = AlbumNameFromPath(link.albumPath);
  snapshot.albumLocation = AlbumLocationText(link.albumPath);
  snapshot.albumNote = link.albumNote;
  snapshot.songTitle = link.songTitle.empty() ? projectName : link.songTitle;
  // The rows by reference: a copy of every song's log would cost more than reading the logs.
  std::vector<const AlbumSong*> list;
  list.reserve(link.songs.size() + 1);
  for (const AlbumSong& song : link.songs) list.push_back(&song);
  AlbumSong own;
  if (link.ownSongValid && !link.ownSong.songId.empty()) {
    own = link.ownSong;
    own.changedAt = 1e300;  // the own row is always the newest
    // As MergeAlbumSong does: it replaces an older row of its id in that row's place, or comes last.
    auto same = std::find_if(list.begin(), list.end(), [&](const AlbumSong* s) { return s->songId == own.songId; });
    if (same == list.end()) {
      list.push_back(&own);
    } else if ((*same)->changedAt < own.changedAt) {
      *same = &own;
    }
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const AlbumSong* a, const AlbumSong* b) { return NaturalLess(a->title, b->title); });
  snapshot.albumRows.reserve(list.size());
  for (const AlbumSong* song : list) {
    double seconds = WorkLogStats(*song);
    snapshot.albumRows.push_back({song->title, seconds, song->songId == link.songId});
    snapshot.albumTotalSeconds += seconds;
  }
  return snapshot;
}

AlbumSnapshot Korvelin::SnapshotAlbum(const std::string& projectName) const {
  // Reading every song's log costs milliseconds; the page's data is made again only when what it shows changed.
  std::lock_guard<std::mutex> lock(albumLink.mutex);
  AlbumPageCache& cache = albumPageCache;
  if (!cache.made || cache.changes != albumLink.changes || cache.projectName != projectName ||
      cache.rememberedAlbumPath != rememberedAlbumPath) {
    cache.snapshot = MakeAlbumSnapshotLocked(albumLink, rememberedAlbumPath, projectName);
    cache.made = true;
    cache.changes = albumLink.changes;
    cache.projectName = projectName;
    cache.rememberedAlbumPath = rememberedAlbumPath;
  }
  return cache.snapshot;
}

void Korvelin::OpenAlbumTable(OverlayViewState&) {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(albumLink.mutex);
    path = albumLink.albumPath;
  }
  // A path from a shared project may name anything: only an existing local table file is opened, and anything else
  // quietly opens nothing, as an empty path does.
  if (!MayOpenAlbumTable(path)) return;
  platform::Services::Current().OpenWithDefaultApp(path);
}

void Korvelin::UnlinkAlbumTable(OverlayViewState&) {
  {
    std::lock_guard<std::mutex> lock(albumLink.mutex);
    NoteStateChange();
    ++albumLink.changes;
    albumLink.albumPath.clear();
    albumLink.albumNote.clear();
    albumLink.songs.clear();
    albumLink.ownSongValid = false;
  }
  SetStatus("UNLINKED - THE SONG STAYS IN THE TABLE");
}

void Korvelin::SetSongTitle(const std::string& text) {
  std::string title(TrimName(text));
  std::lock_guard<std::mutex> lock(albumLink.mutex);
  if (albumLink.songTitle != title) NoteStateChange();
  ++albumLink.changes;
  albumLink.songTitle = std::move(title);
}

}  // namespace korvelin
