// Saving and restoring a large project in the engine alone (work logs of 100,000 to 1,000,000 entries, alone and with
// an album of 50 songs of 1,000 entries each; bench/formats/format_state_bench does the same through the deliverables
// with the peak memory), the album page's data, which every fill of the overlay asks for (kept between changes of the
// album), and reading album tables of up to 200,000 songs (linear: 200,000 cost at most 2.5 times 100,000).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "fw/byte_chunk.h"
#include "korvelin/album.h"
#include "korvelin/korvelin.h"
#include "korvelin/work_log.h"
#include "platform/services.h"
#include "state_chunk_items.h"

namespace {

// Fixed clocks and no config folder, so the benchmark neither reads nor writes the user's settings.
class BenchServices final : public platform::Services {
 public:
  double SteadySeconds() override { return 1000.0; }
  double WallSeconds() override { return 1'750'000'000.0; }
  std::optional<std::string> GetEnv(const char* name) override {
    if (std::string(name) == "USER") return std::string("bench");
    return std::nullopt;
  }
  std::uint32_t Random32() override { return 0x2468ace0u; }
  std::vector<platform::TopLevelWindow> OwnTopLevelWindows() override { return {}; }
  bool OpenWithDefaultApp(const std::string&) override { return false; }
};

fw::ByteChunk LargeProjectChunk(int entries, bool withAlbum) {
  std::vector<korvelin::AlbumSong> songs;
  for (int s = 0; s < (withAlbum ? 50 : 0); ++s) {
    korvelin::AlbumSong song;
    char id[17];
    std::snprintf(id, sizeof id, "%016x", 0x1000 + s);
    song.songId = id;
    song.title = "Song " + std::to_string((s * 37) % 50 + 1);
    song.changedAt = 1'750'000'000.0 + s;
    song.carriedSeconds = 60.0 * s;
    song.workLogText = testing_support::LargeWorkLogText(1000, "song" + std::to_string(s));
    songs.push_back(std::move(song));
  }
  std::string album;
  if (withAlbum) {
    album = "ALBUMLINK 1\n/home/me/Music/Albums/First/album.tsv\n0000000000001000\nSong 1\n";
    album += korvelin::WriteAlbumTable(songs);
  }

  testing_support::StateItems items;
  items.carriedSeconds = 3600.0;
  items.projectName = "Large project";
  items.workLogText = testing_support::LargeWorkLogText(entries, "ab12cd34");
  items.personName = "alice";
  items.albumLink = std::move(album);
  return testing_support::BuildChunk(items);
}

struct LargeProject {
  LargeProject(int entries, bool withAlbum)
      : scoped(&services), plugin(std::make_unique<korvelin::Korvelin>(fw::InstanceInfo{})) {
    chunk = LargeProjectChunk(entries, withAlbum);
    if (plugin->UnserializeState(chunk, 0) != chunk.Size()) std::abort();
  }
  struct Install {
    explicit Install(platform::Services* s) { platform::Services::Install(s); }
    ~Install() { platform::Services::Install(nullptr); }
  };
  BenchServices services;
  Install scoped;
  std::unique_ptr<korvelin::Korvelin> plugin;
  fw::ByteChunk chunk;
};

// Arguments: work-log entries, and whether an album of 50 songs of 1,000 entries each comes with them.
std::unique_ptr<LargeProject> ProjectOf(const benchmark::State& state) {
  return std::make_unique<LargeProject>(static_cast<int>(state.range(0)), state.range(1) != 0);
}

void BM_SaveState(benchmark::State& state) {
  const auto project = ProjectOf(state);
  korvelin::Korvelin& k = *project->plugin;
  std::int64_t bytes = 0;
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  for (auto _ : state) {
    fw::ByteChunk chunk;
    if (!k.SerializeState(chunk)) std::abort();
    bytes = chunk.Size();
    benchmark::DoNotOptimize(chunk);
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  // Pages the process touched for the first time, per save: what growing buffers cost on a busy host's heap.
  state.counters["page_faults"] =
      static_cast<double>(after.ru_minflt - before.ru_minflt) / static_cast<double>(state.iterations());
  state.counters["chunk_MB"] = static_cast<double>(bytes) / 1e6;
}
// Linear: a 1,000,000-entry log costs at most ten times a 100,000-entry one.
BENCHMARK(BM_SaveState)->Args({100'000, 0})->Args({200'000, 0})->Args({1'000'000, 0})->Args({100'000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_RestoreState(benchmark::State& state) {
  const auto project = ProjectOf(state);
  for (auto _ : state) {
    if (project->plugin->UnserializeState(project->chunk, 0) != project->chunk.Size()) std::abort();
  }
  state.counters["chunk_MB"] = static_cast<double>(project->chunk.Size()) / 1e6;
}
BENCHMARK(BM_RestoreState)->Args({100'000, 0})->Args({200'000, 0})->Args({1'000'000, 0})->Args({100'000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_SnapshotAlbum(benchmark::State& state) {
  const LargeProject project(100'000, true);
  korvelin::Korvelin& k = *project.plugin;
  std::size_t rows = 0;
  for (auto _ : state) {
    // As the overlay's fill does it: with the project mutex held.
    korvelin::AlbumSnapshot snapshot =
        k.WithProject([&](const korvelin::ProjectState& p) { return k.SnapshotAlbum(p.projectName); });
    rows = snapshot.albumRows.size();
    benchmark::DoNotOptimize(snapshot);
  }
  if (rows != 50) state.SkipWithError("the album did not restore");
}
BENCHMARK(BM_SnapshotAlbum)->Unit(benchmark::kMicrosecond);

// An album table of n short songs (about 20 bytes a row), every id distinct but the last hundred, which repeat
// earlier ids with newer stamps: the duplicate rule runs too.
std::string AlbumTableText(int songs) {
  std::string text = "KORVELIN-ALBUM 1\n";
  for (int s = 0; s < songs; ++s) {
    char row[96];
    const int id = s < songs - 100 ? s : s - (songs - 100);
    std::snprintf(row, sizeof row, "S\t%016x\tSong %d\t%d.000\t0.000\t0.000\t\n", id, s, s);
    text += row;
  }
  return text;
}

void BM_ReadAlbumTable(benchmark::State& state) {
  const int songs = static_cast<int>(state.range(0));
  const std::string text = AlbumTableText(songs);
  std::size_t read = 0;
  for (auto _ : state) {
    std::vector<korvelin::AlbumSong> list = korvelin::ParseAlbumTable(text);
    read = list.size();
    benchmark::DoNotOptimize(list);
  }
  if (read != static_cast<std::size_t>(songs - 100)) state.SkipWithError("wrong number of songs");
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
  state.SetComplexityN(songs);
}
BENCHMARK(BM_ReadAlbumTable)->Arg(10'000)->Arg(100'000)->Arg(200'000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
