#pragma once
// Window titles as X stores them, turned into the plug-in's UTF-8. [thread-safe]

#include <string>
#include <string_view>

namespace platform {

// How a title property is encoded: UTF8_STRING, STRING (ISO 8859-1 by the X conventions), or anything else
// (COMPOUND_TEXT and the like, which a window manager offers beside a UTF-8 title).
enum class TitleEncoding { kUtf8, kLatin1, kOther };

// The title up to its first NUL, as UTF-8. Empty for kOther and for bytes that are not valid UTF-8 under kUtf8.
// `cutShort`: the bytes are the start of a longer title (the server sends a property up to the length asked for), so
// a character the cut went through is dropped, not taken for malformed text.
std::string TitleToUtf8(std::string_view bytes, TitleEncoding encoding, bool cutShort = false);

}  // namespace platform
