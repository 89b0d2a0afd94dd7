#pragma once
// The configuration record a plug-in hands to the framework when it is constructed. Plain constant data.

namespace fw {

enum class PluginType { kEffect, kInstrument, kMidiEffect };

struct PluginConfig {
  int nParams = 0;
  int nPresets = 1;
  const char* channelIO = "";      // space-separated "in-out" pairs, e.g. "1-1 1-2 2-2"
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  int vendorVersion = 0;           // major << 16 | minor << 8 | patch
  int uniqueId = 0;                // four-character code, first character in the highest byte
  int mfrId = 0;
  int latency = 0;
  bool midiIn = false;
  bool midiOut = false;
  bool mpe = false;
  bool stateChunks = false;
  PluginType type = PluginType::kEffect;
  bool hasEditor = false;
  int editorWidth = 0;
  int editorHeight = 0;
  int minWidth = 0;
  int maxWidth = 0;
  int minHeight = 0;
  int maxHeight = 0;
  bool hostResize = false;
  const char* bundleId = "";
  const char* appGroupId = "";
};

// One channel layout of the configuration's list.
struct ChannelLayout {
  int inputs = 0;
  int outputs = 0;
};

// Reads "1-1 1-2 2-2" style lists; malformed pairs are skipped. At most maxLayouts are returned.
int ParseChannelIO(const char* channelIO, ChannelLayout* layouts, int maxLayouts);

constexpr int FourCharCode(const char (&code)[5]) {
  return static_cast<int>((static_cast<unsigned>(static_cast<unsigned char>(code[0])) << 24) |
                          (static_cast<unsigned>(static_cast<unsigned char>(code[1])) << 16) |
                          (static_cast<unsigned>(static_cast<unsigned char>(code[2])) << 8) |
                          static_cast<unsigned>(static_cast<unsigned char>(code[3])));
}

}  // namespace fw
