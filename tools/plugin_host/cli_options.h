// Command line of kv_plugin_host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host_types.h"

namespace kvhost {

struct CliOptions {
  std::string path;
  HostOptions host;
  int classIndex = -1;  // -1: the first audio plug-in class
  std::optional<Layout> layout;  // empty: the plug-in's own main-bus layout
  bool allLayouts = false;
  SampleSize sampleSize = SampleSize::k32;
  double sampleRate = 48000;
  std::uint32_t blockSize = 512;
  std::uint32_t blocks = 100;
  std::vector<std::pair<std::string, double>> sets;  // parameter (name or id) = plain value
  std::vector<std::pair<std::string, double>> thenSets;  // the same, after the idle time, before the state is saved
  std::string saveStatePath;  // the saved state (component part) is written here when set
  // Saved states (as --save-state writes them) opened in the first instance, one after the other, as a host restores
  // one project over another; a state that may be refused is reported and the run goes on with the instance as it is.
  struct StateToLoad {
    std::string path;
    bool mayBeRefused = false;
  };
  std::vector<StateToLoad> loadStates;
  std::uint32_t idleMs = 0;
  double openEditorSeconds = 0;  // > 0: open the editor in a window of the host for that long
  std::string screenshotPath;    // the editor's window is written here as PNG before it closes
  bool hostKeepsFocus = false;   // the host's window keeps the keyboard focus, as a GTK host (Ardour) does
  std::vector<std::string> watch;
  std::uint32_t instances = 1;
  std::uint32_t timeLoad = 0;
  bool infoOnly = false;
  bool help = false;
};

// Parses argv; on failure returns nullopt and sets `error`.
std::optional<CliOptions> ParseCli(int argc, const char* const* argv, std::string* error);
const char* CliUsage();

}  // namespace kvhost
