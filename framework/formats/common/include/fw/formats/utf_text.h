#pragma once
// Text conversions at the format boundary: VST3 speaks UTF-16, CLAP and the plug-in UTF-8, both into fixed arrays.
// Malformed input becomes U+FFFD; truncation never splits a character. [thread-safe]

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

// Reads up to `maxUnits` UTF-16 units, stopping at the first NUL.
std::string Utf16ToUtf8(const char16_t* text, std::size_t maxUnits);

// Writes `text` as NUL-terminated UTF-16 into `out`, which holds `capacity` units (NUL included).
void Utf8ToUtf16(std::string_view text, char16_t* out, std::size_t capacity);

// Copies `text` NUL-terminated into `out`, which holds `capacity` bytes (NUL included), cut before a character that
// does not fit whole.
void CopyUtf8(std::string_view text, char* out, std::size_t capacity);

}  // namespace fw
