/*
 * Parses space-separated "in-out" pairs such as "2-2 1-2" into layouts, stopping at maxLayouts,
 * and returns how many it stored; a token lacking digits on either side of its dash, as "2" or
 * "-2", is skipped.
 */
#include "fw/config.h"

namespace fw {

int ParseChannelIO(const char* channelIO, ChannelLayout* layouts, int maxLayouts) {
  int count = 0;
  const char* p = channelIO;
  while (p != nullptr && *p != '\0' && count < maxLayouts) {
    while (*p == ' ') ++p;
    if (*p == '\0') break;
    int in = 0, out = 0;
    bool okIn = false, okOut = false;
    while (*p >= '0' && *p <= '9') { in = in * 10 + (*p++ - '0'); okIn = true; }
    if (*p == '-') {
      ++p;
      while (*p >= '0' && *p <= '9') { out = out * 10 + (*p++ - '0'); okOut = true; }
    }
    if (okIn && okOut) layouts[count++] = {in, out};
    while (*p != '\0' && *p != ' ') ++p;
  }
  return count;
}

}  // namespace fw
