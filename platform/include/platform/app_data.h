#pragma once
// Where a product keeps its per-user settings, and how a path is joined on this system. [thread-safe]
// The environment is read through Services::Current(), so tests choose it.

#include <string>
#include <string_view>

namespace platform {

// The system's path separator: '\' on Windows, '/' elsewhere.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The per-user settings folder of a vendor's product, UTF-8, with no separator at the end; empty when the
// environment names no such folder (the settings then hold for the running process only).
// Windows: APPDATA + "\" + vendor + "\" + product. An APPDATA set to an empty text gives "\vendor\product", a folder at
// the root of the current drive; an unset APPDATA gives nothing.
// Elsewhere (the XDG rules): $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; then "/" + vendor +
// "/" + product. Nothing when neither gives a folder.
std::string AppDataFolder(std::string_view vendor, std::string_view product);

// folder + kPathSeparator + name.
std::string JoinPath(std::string_view folder, std::string_view name);

// The folder part of a UTF-8 path: the text before its last separator ('/', on Windows '\' too); empty when it has
// none. Byte-wise, so the path's characters stay as they are (std::filesystem on Windows would read the bytes in the
// system code page).
std::string_view ParentFolder(std::string_view path);

}  // namespace platform
