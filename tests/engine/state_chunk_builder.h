#pragma once
// Builds plug-in state chunks item by item, so tests can restore any state, well-formed or not.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fw/byte_chunk.h"
#include "korvelin/korvelin.h"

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

// Where the parameter item begins in a chunk of these items.
inline int ParamsOffset(const StateItems& s) {
  StateItems head = s;
  head.params.clear();
  head.albumLink.reset();
  return BuildChunk(head).Size();
}

inline fw::ByteChunk Save(const korvelin::Korvelin& k) {
  fw::ByteChunk c;
  EXPECT_TRUE(k.SerializeState(c));
  return c;
}

// The items of a well-formed chunk with twelve parameters (the inverse of BuildChunk); gtest failures otherwise.
inline StateItems ReadChunk(const fw::ByteChunk& c) {
  StateItems s;
  int pos = c.GetInt32(s.version, 0);
  pos = c.GetFloat64(s.carriedSeconds, pos);
  pos = c.GetString(s.projectName, pos);
  pos = c.GetInt32(s.nameLocked, pos);
  for (std::string* text : {&s.workLogText, &s.personName, &s.teamFilePath, &s.logoPath}) pos = c.GetString(*text, pos);
  pos = c.GetInt32(s.customName, pos);
  pos = c.GetInt32(s.editorWidth, pos);
  pos = c.GetInt32(s.editorHeight, pos);
  pos = c.GetFloat32(s.editorScale, pos);
  for (double& value : s.params) pos = c.GetFloat64(value, pos);
  s.albumLink.emplace();
  pos = c.GetString(*s.albumLink, pos);
  EXPECT_EQ(pos, c.Size()) << "not a whole chunk";
  return s;
}

// The album link block that the plug-in would save now.
inline std::string AlbumItem(const korvelin::Korvelin& k) {
  return *ReadChunk(Save(k)).albumLink;
}

}  // namespace testing_support
