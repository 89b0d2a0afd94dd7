#pragma once
// The items of a plug-in state chunk and their bytes, item by item, so that tests and benchmarks can restore any
// state, well-formed or not.

#include <cstdint>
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

}  // namespace testing_support
