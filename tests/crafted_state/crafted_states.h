#pragma once
// Plug-in states crafted the way a damaged or hostile project file could hold them, made at run time (some are
// tens of megabytes), each with what loading it must give.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace crafted {

// The items of a state chunk, in order.
struct StateItems {
  double carriedSeconds = 0.0;
  std::string projectName = "Crafted";
  std::string workLogText = "KORVELIN-LOG\t1\n";
  std::string personName = "Ann";
  std::string teamFilePath;
  std::string logoPath;
  std::int32_t editorWidth = 840;
  std::int32_t editorHeight = 468;
  float editorScale = 1.0f;
  std::string albumLink;
};
std::vector<std::uint8_t> ChunkBytes(const StateItems& items);
// The items of a chunk as the plug-in saves it; false when the bytes are no whole chunk of version 1.
bool ReadChunk(const std::vector<std::uint8_t>& bytes, StateItems& items);

struct CraftedState {
  std::string name;
  std::string input;  // the row of the table it stands for
  // Makes the chunk; called in the process that loads it, so that the others do not carry it.
  std::function<std::vector<std::uint8_t>()> chunk;
  std::uint64_t memoryCeiling = 0;  // bytes of address space the host process may use
  long peakMegabytes = 0;           // > 0: the most memory the whole process may have touched by its end
  // Checks the load's outcome and the state saved after it: an empty text when they are right, else what is wrong.
  std::function<std::string(bool loaded, const StateItems& before, const StateItems& after)> check;
};

// The states, with their files (pictures the logo paths name) written into `folder`.
std::vector<CraftedState> MakeCraftedStates(const std::string& folder);

}  // namespace crafted
