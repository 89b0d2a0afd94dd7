#pragma once
// The channel layouts a wrapper offers the host, read from the plug-in's configuration. Both formats must agree on
// the list, its fallback and the widest bus, so they read it through here. [thread-safe]

#include <vector>

#include "fw/config.h"

namespace fw {

struct ChannelLayouts {
  std::vector<ChannelLayout> list;  // never empty
  int maxInputs = 0;
  int maxOutputs = 0;
};

// The layouts of a "1-1 1-2 2-2" style list (at most 16), stereo in and out when it names none, with the largest
// input and output counts among them.
ChannelLayouts ReadChannelLayouts(const char* channelIO);

}  // namespace fw
