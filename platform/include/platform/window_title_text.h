#pragma once
// Window titles as X stores them, turned into the plug-in's UTF-8. [thread-safe]

#include <string>
#include <string_view>

namespace platform {

// How a title property is encoded: UTF8_STRING, STRING (ISO 8859-1 by the X conventions), or anything else
// (COMPOUND_TEXT and the like, which a window manager offers beside a UTF-8 title).
enum class TitleEncoding { kUtf8, kLatin1, kOther };

// The title up to its first NUL, as UTF-8. Empty for kOther and for bytes that are not valid UTF-8 under kUtf8.
std::string TitleToUtf8(std::string_view bytes, TitleEncoding encoding);

}  // namespace platform
