#pragma once
// UTF-8 and UTF-16 at the Win32 calls: the plug-in's strings are UTF-8, the wide API's are UTF-16. [thread-safe]

#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

// UTF-8 text (a path, a name) as the wide API takes it, or nothing when the bytes are empty, not well-formed UTF-8 or
// hold a NUL: such a path names no file exactly, and the replacement characters a lenient conversion makes could
// name another one.
std::optional<std::wstring> StrictUtf8ToWide(std::string_view path);

// UTF-16 (up to its first NUL) as UTF-8; unpaired surrogates become U+FFFD.
std::string WideToUtf8(std::wstring_view text);

}  // namespace platform::win32
