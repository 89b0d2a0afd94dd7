/*
 * Builds the crafted plug-in states for the load tests and the byte format they travel in.
 * ChunkBytes writes a StateItems as a version-1 chunk, and ReadChunk reads one back through a
 * bounds-checked Reader. MakeCraftedStates pairs each state with a chunk-making lambda, an
 * address-space ceiling, an optional memory peak and a check. The lambdas capture their inputs by
 * value, so the large chunks are built only when called. The logo states write their image files
 * into `folder` while the list is built, before any chunk exists.
 */
#include "crafted_states.h"

#include <cstdio>
#include <cstring>

#include "test_images.h"

namespace crafted {

namespace {

// Ceilings below are multiples of this: 6 GiB for most states, and 1 GiB for the state meant to
// run out of memory.
constexpr std::uint64_t kGiB = 1024ull * 1024ull * 1024ull;

// Appends the bytes of a value or a text (resized, then copied: GCC 12 at -O3 misreads inserts of small arrays).
void PutBytes(std::vector<std::uint8_t>& out, const void* bytes, std::size_t size) {
  const std::size_t at = out.size();
  out.resize(at + size);
  if (size > 0) std::memcpy(out.data() + at, bytes, size);
}
template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
  // The value's object representation is copied as it lies in memory, so the int32, double and
  // float items land in host byte order.
  PutBytes(out, &value, sizeof value);
}
void PutString(std::vector<std::uint8_t>& out, const std::string& text) {
  // The prefix is an int32 byte count followed by the raw bytes, with no terminator;
  // Reader::String reverses exactly this.
  Put(out, static_cast<std::int32_t>(text.size()));
  PutBytes(out, text.data(), text.size());
}

// Reads front to back. `ok` turns false on the first short or bad read and never turns back, so a
// caller can read every item and test `ok` once at the end.
struct Reader {
  const std::vector<std::uint8_t>& bytes;
  std::size_t pos = 0;
  bool ok = true;
  template <typename T>
  T Get() {
    T value{};
    // Written as remaining < size so the subtraction cannot wrap, since `pos` only grows by reads
    // that fit. A failed read returns a value-initialised T and leaves `pos` where it was.
    if (bytes.size() - pos < sizeof(T)) {
      ok = false;
      return value;
    }
    std::memcpy(&value, bytes.data() + pos, sizeof(T));
    pos += sizeof(T);
    return value;
  }
  std::string String() {
    const auto count = Get<std::int32_t>();
    // This also fails when the prefix itself was short, negative, or larger than the bytes left.
    // Example: 3 bytes left and a count of 5 fails and returns an empty text.
    if (!ok || count < 0 || bytes.size() - pos < static_cast<std::size_t>(count)) {
      ok = false;
      return {};
    }
    std::string text(reinterpret_cast<const char*>(bytes.data() + pos), static_cast<std::size_t>(count));
    pos += static_cast<std::size_t>(count);
    return text;
  }
};

std::size_t CountRows(const std::string& text, const char* tag) {
  std::size_t count = 0;
  // Each search restarts one past the last hit, so overlapping matches are counted too.
  for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) ++count;
  return count;
}

// Whole copies are appended, then the text is cut to length; for example, ("team ", 12) gives
// "team team te".
std::string Repeated(const std::string& word, std::size_t length) {
  std::string text;
  while (text.size() < length) text += word;
  text.resize(length);
  return text;
}

// Checks join these with +, so the joined text is empty only when every expectation held, and
// otherwise it lists each failure in order.
std::string Expect(bool holds, const std::string& what) {
  return holds ? std::string() : what;
}

}  // namespace

// The order must match ReadChunk item for item. The two zero int32s and the twelve fixed doubles
// are filler that ReadChunk skips, so they never reach StateItems.
std::vector<std::uint8_t> ChunkBytes(const StateItems& s) {
  std::vector<std::uint8_t> out;
  Put(out, std::int32_t{1});
  Put(out, s.carriedSeconds);
  PutString(out, s.projectName);
  Put(out, std::int32_t{0});
  PutString(out, s.workLogText);
  PutString(out, s.personName);
  PutString(out, s.teamFilePath);
  PutString(out, s.logoPath);
  Put(out, std::int32_t{0});
  Put(out, s.editorWidth);
  Put(out, s.editorHeight);
  Put(out, s.editorScale);
  for (double value : {0.0, 0.0, 0.0, 50.0, 0.0, 5.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0}) Put(out, value);
  PutString(out, s.albumLink);
  return out;
}

bool ReadChunk(const std::vector<std::uint8_t>& bytes, StateItems& s) {
  Reader r{bytes};
  // A wrong or missing version refuses before any item is written. After this point, items read
  // before a short read are already stored in `s` when false comes back.
  if (r.Get<std::int32_t>() != 1) return false;
  s.carriedSeconds = r.Get<double>();
  s.projectName = r.String();
  r.Get<std::int32_t>();
  s.workLogText = r.String();
  s.personName = r.String();
  s.teamFilePath = r.String();
  s.logoPath = r.String();
  r.Get<std::int32_t>();
  s.editorWidth = r.Get<std::int32_t>();
  s.editorHeight = r.Get<std::int32_t>();
  s.editorScale = r.Get<float>();
  for (int i = 0; i < 12; ++i) r.Get<double>();
  s.albumLink = r.String();
  return r.ok;
}

std::vector<CraftedState> MakeCraftedStates(const std::string& folder) {
  std::vector<CraftedState> states;

  {
    auto chunk = [] {
      StateItems items;
      // 64u << 20 is 67,108,864 bytes, all line feeds.
      items.workLogText = std::string(64u << 20, '\n');
      return ChunkBytes(items);
    };
    states.push_back({"log_line_feeds", "work-log text of 64 MiB of bare line feeds", chunk, 6 * kGiB, 0,
                      [](bool loaded, const StateItems&, const StateItems& after) {
                        return Expect(loaded, "the state was refused") +
                               Expect(after.workLogText == "KORVELIN-LOG\t1\n", "the log is not empty");
                      }});
  }
  {
    // 200,000 rows (some 10 MB), the last hundred repeating earlier ids with newer stamps.
    static constexpr int kRows = 200'000;
    auto chunk = [] {
      StateItems items;
      items.albumLink = "ALBUMLINK 1\n/home/me/Albums/Big/album.tsv\n0000000000000001\nSong 1\nKORVELIN-ALBUM 1\n";
      for (int row = 0; row < kRows; ++row) {
        // The last hundred rows reuse ids 0 to 99; for example, row 199,950 gets id 50. The row
        // number stays in the song's name, so the newer row of an id can be told apart.
        const int id = row < kRows - 100 ? row : row - (kRows - 100);
        char line[80];
        std::snprintf(line, sizeof line, "S\t%016x\tSong %d\t%d.000\t0.000\t0.000\t\n", id, row, row);
        items.albumLink += line;
      }
      return ChunkBytes(items);
    };
    states.push_back({"album_200k", "album table of 200,000 songs", chunk, 6 * kGiB, 0,
                      [](bool loaded, const StateItems&, const StateItems& after) {
                        // The count is of line-initial S rows. With 100 ids repeated, 199,900
                        // distinct songs must remain.
                        const std::size_t songs = CountRows(after.albumLink, "\nS\t");
                        return Expect(loaded, "the state was refused") +
                               Expect(songs == kRows - 100, "the album holds " + std::to_string(songs) + " songs") +
                               Expect(after.albumLink.find("\tSong 199999\t") != std::string::npos,
                                      "the newer row of a repeated id did not win");
                      }});
  }
  // Logo files that must not be decoded: the state is read and the path kept, whatever the file holds.
  auto logoState = [&](const char* name, const char* input, const std::string& file, const std::string& bytes,
                       long peakMegabytes) {
    const std::string path = folder + "/" + file;
    testing_support::WriteFile(path, bytes);
    StateItems items;
    items.logoPath = path;
    // The path is captured by value because `path` dies with this call. A peak of 0 leaves the
    // process's memory peak unchecked.
    states.push_back({name, input, [items] { return ChunkBytes(items); }, 6 * kGiB, peakMegabytes,
                      [path](bool loaded, const StateItems&, const StateItems& after) {
                        return Expect(loaded, "the state was refused") +
                               Expect(after.logoPath == path, "the logo path was not kept");
                      }});
  };
  // 8-bit grey, 20000 x 20000: some 400 KB of file, 1.6 GB as RGBA.
  testing_support::PngSpec huge;
  huge.width = 20000;
  huge.height = 20000;
  huge.colorType = 0;
  logoState("logo_20000", "logo path to a PNG declaring 20000 x 20000 pixels", "logo-20000.png",
            testing_support::PngBytes(huge), 1024);
  logoState("logo_crafted_jpeg", "a crafted JPEG (Huffman table of 300 codes) as logo", "logo-huffman.jpg",
            testing_support::OverfullHuffmanJpeg(), 0);
  for (float scale : {5.0f, 0.3f}) {
    StateItems items;
    items.editorScale = scale;
    states.push_back(
        {scale > 1.0f ? "scale_5" : "scale_0.3",
         "editor scale " + std::string(scale > 1.0f ? "5.0" : "0.3") + " restored while the editor is closed",
         [items] { return ChunkBytes(items); }, 6 * kGiB, 0,
         [](bool loaded, const StateItems& before, const StateItems& after) {
           // The scale saved after the load must equal the scale the fresh instance saved, not the
           // crafted 5 or 0.3.
           return Expect(loaded, "the state was refused") +
                  Expect(after.editorScale == before.editorScale,
                         "the saved scale is " + std::to_string(after.editorScale));
         }});
  }
  {
    StateItems items;
    items.projectName = Repeated("Night Drive ", 200'000);
    items.teamFilePath = "/srv/team/" + Repeated("team ", 200'000) + ".tsv";
    items.workLogText =
        "KORVELIN-LOG\t1\nE\tab12cd34-1-1\tAnn\t1.000\t2.000\t0\t2.000\t" + Repeated("mix down ", 200'000) + "\n";
    // The check compares against its own copy, taken before `items` is captured by the chunk
    // lambda.
    const StateItems expected = items;
    states.push_back({"long_texts", "200,000-character project name, team-file path and comment",
                      [items] { return ChunkBytes(items); }, 6 * kGiB, 0,
                      [expected](bool loaded, const StateItems&, const StateItems& after) {
                        return Expect(loaded, "the state was refused") +
                               Expect(after.projectName == expected.projectName, "the project name changed") +
                               Expect(after.teamFilePath == expected.teamFilePath, "the team-file path changed") +
                               Expect(after.workLogText == expected.workLogText, "the work log changed");
                      }});
  }
  {
    // A state larger than the memory the host leaves: reading it fails inside the plug-in, which must answer with
    // a refusal, and the instance must save what it saved before.
    auto chunk = [] {
      StateItems items;
      items.projectName = "Too large";
      // 200u << 20 is 209,715,200 line feeds, which is meant to exceed what the 1 GiB ceiling
      // leaves.
      items.workLogText = std::string(200u << 20, '\n');
      return ChunkBytes(items);
    };
    states.push_back({"out_of_memory", "a 200 MB state under a ceiling of 1 GB of address space", chunk, kGiB, 0,
                      [](bool loaded, const StateItems& before, const StateItems& after) {
                        // Either outcome passes: a load must have applied the state, and a refusal
                        // must leave the saved project name as it was.
                        if (loaded) return Expect(after.projectName == "Too large", "loaded, but not applied");
                        return Expect(after.projectName == before.projectName, "refused, but the instance changed");
                      }});
  }
  return states;
}

}  // namespace crafted
