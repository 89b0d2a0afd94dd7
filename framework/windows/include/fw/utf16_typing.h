#pragma once
// Typed characters that arrive one UTF-16 unit at a time (Windows' WM_CHAR): a character beyond U+FFFF comes as a
// high surrogate, then a low one, in two messages. This joins them and hands out each finished character as UTF-8.
// Control characters (Enter, Escape and Backspace also arrive as characters) and a surrogate without its partner
// give nothing.
// [main-thread]: one per window.

#include <string>

#include "fw/utf8.h"

namespace fw {

class Utf16Typing {
 public:
  // The UTF-8 of the character this unit completes; empty when it completes none.
  std::string Feed(char16_t unit) {
    std::string out;
    const char32_t pending = pendingHigh_;
    pendingHigh_ = 0;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      pendingHigh_ = unit;  // a high surrogate waits for its low half; one already waiting is dropped
      return out;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (pending != 0) AppendUtf8(out, 0x10000 + ((pending - 0xD800) << 10) + (unit - 0xDC00));
      return out;
    }
    if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0)) return out;
    AppendUtf8(out, unit);
    return out;
  }

 private:
  char32_t pendingHigh_ = 0;
};

}  // namespace fw
