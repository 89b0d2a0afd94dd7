#pragma once
// Saving and reading back plug-in state chunks in tests; the items and their bytes are in state_chunk_items.h.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fw/byte_chunk.h"
#include "korvelin/korvelin.h"
#include "state_chunk_items.h"

namespace testing_support {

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
