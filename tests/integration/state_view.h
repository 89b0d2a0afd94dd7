#pragma once
// Reads the plug-in's saved state the way the tests need it: the chunk's items in their order, then the VST3
// wrapper's bypass value when one follows.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace integration {

struct StateView {
  bool ok = false;  // every item up to the album link block was there
  double carriedSeconds = 0;
  std::string projectName;
  std::int32_t nameLocked = 0;
  std::string workLog;
  std::string personName;
  std::string teamFile;
  std::string logoPath;
  std::int32_t customName = 0;
  std::array<double, 12> params{};
  std::size_t paramsOffset = 0;  // where the parameter item begins
  std::string album;
  std::size_t chunkEnd = 0;  // the position after the album block
  std::optional<std::int32_t> wrapperBypass;

  // Seconds of the work log's entries that are not deleted.
  double WorkLogSeconds() const;
  std::size_t WorkLogEntries() const;
};

StateView ReadState(const std::vector<std::uint8_t>& bytes);

// What MakeState writes: the items a test chooses; "Timer running" is on, so that a reader must turn it off.
struct StateSpec {
  std::string projectName;
  bool nameLocked = true;
  std::string workLog = "KORVELIN-LOG\t1\n";
  std::string personName = "Known Person";
  std::string teamFile;
  std::string logoPath;
  bool customName = true;
  float editorScale = 1.0f;
  double hourlyRate = 50;
  // The parameter values in index order, in place of the defaults and hourlyRate; fewer than twelve cut the chunk.
  std::optional<std::vector<double>> params;
  std::optional<std::string> album = std::string();  // the album link block; none: the chunk ends before it
};
std::vector<std::uint8_t> MakeState(const StateSpec& spec);

// A chunk as the engine writes it, with these values and defaults elsewhere.
std::vector<std::uint8_t> MakeState(const std::string& projectName, const std::string& workLog, double hourlyRate,
                                    const std::string& albumBlock = "");

}  // namespace integration
