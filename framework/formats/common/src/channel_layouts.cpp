/*
 * Parses a channel I/O description into the list of supported layouts and records the widest input
 * and output counts found among them.
 */
#include "fw/formats/channel_layouts.h"

#include <algorithm>

namespace fw {

ChannelLayouts ReadChannelLayouts(const char* channelIO) {
  constexpr int kMaxLayouts = 16;
  ChannelLayout parsed[kMaxLayouts];
  const int count = ParseChannelIO(channelIO, parsed, kMaxLayouts);
  ChannelLayouts out;
  out.list.assign(parsed, parsed + count);
  // An empty or unparsable description falls back to one layout of 2 inputs and 2 outputs.
  if (out.list.empty()) out.list.push_back({2, 2});
  for (const ChannelLayout& layout : out.list) {
    out.maxInputs = std::max(out.maxInputs, layout.inputs);
    out.maxOutputs = std::max(out.maxOutputs, layout.outputs);
  }
  return out;
}

}  // namespace fw
