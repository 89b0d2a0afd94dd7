#pragma once
// The report logo: a picture named in the state, decoded, at most 600 pixels wide, flattened on white.
// Threads: [main-thread]; a member of the plug-in without a lock.

#include <cstdint>
#include <string>

namespace korvelin {

struct PdfLogoImage {
  std::int32_t width = 0;   // 1 to 600; 0 when empty
  std::int32_t height = 0;  // at least 1; 0 when empty
  std::string pixels;       // width x height x 3 bytes of red, green, blue, rows from the top

  void Clear() {
    width = 0;
    height = 0;
    pixels.clear();
  }
};

}  // namespace korvelin
