#pragma once
// The items of a plug-in state chunk and their bytes, item by item, so that tests and benchmarks can restore any
// state, well-formed or not.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fw/byte_chunk.h"

namespace testing_support {

struct StateItems {
  std::int32_t version = 1;
  double carriedSeconds = 0.0;
  std::string projectName;
  std::int32_t nameLocked = 0;
  std::string workLogText = "KORVELIN-LOG\t1\n";
  std::string personName;
  std::string teamFilePath;
  std::string logoPath;
  std::int32_t customName = 0;
  std::int32_t editorWidth = 840;
  std::int32_t editorHeight = 468;
  float editorScale = 1.0f;
  // The parameters' plain values in index order; fewer than twelve cut the chunk inside the item.
  std::vector<double> params = {0, 0, 0, 50, 0, 5, 1, 0, 0, 0, 0, 0};
  std::optional<std::string> albumLink = std::string();  // nullopt: the chunk ends after the parameters
};

inline fw::ByteChunk BuildChunk(const StateItems& s) {
  fw::ByteChunk c;
  c.PutInt32(s.version);
  c.PutFloat64(s.carriedSeconds);
  c.PutString(s.projectName);
  c.PutInt32(s.nameLocked);
  c.PutString(s.workLogText);
  c.PutString(s.personName);
  c.PutString(s.teamFilePath);
  c.PutString(s.logoPath);
  c.PutInt32(s.customName);
  c.PutInt32(s.editorWidth);
  c.PutInt32(s.editorHeight);
  c.PutFloat32(s.editorScale);
  for (double value : s.params) c.PutFloat64(value);
  if (s.albumLink) c.PutString(*s.albumLink);
  return c;
}

// The text of a work log of `entries` closed entries of ten minutes' distance, as a long project's log grows: ids of
// the instance `prefix`, two persons, every fiftieth entry deleted, every tenth with a comment (about 83 bytes a row).
inline std::string LargeWorkLogText(int entries, const std::string& prefix) {
  std::string text = "KORVELIN-LOG\t1\n";
  text.reserve(static_cast<std::size_t>(entries) * 90 + 16);
  char row[192];
  double start = 1'700'000'000.0;
  for (int i = 0; i < entries; ++i) {
    const double end = start + 300.25 + (i % 7);
    const int n = std::snprintf(row, sizeof row, "E\t%s-%d-%d\t%s\t%.3f\t%.3f\t%d\t%.3f\t%s%s\n", prefix.c_str(),
                                1'700'000'000 + i * 600, i, i % 3 == 0 ? "alice" : "bob", start, end,
                                i % 50 == 0 ? 1 : 0, end, i % 10 == 0 ? "vocal comp, take " : "",
                                i % 10 == 0 ? std::to_string(i).c_str() : "");
    if (n > 0) text.append(row, static_cast<std::size_t>(std::min(n, static_cast<int>(sizeof row) - 1)));
    start += 600.0;
  }
  return text;
}

}  // namespace testing_support
