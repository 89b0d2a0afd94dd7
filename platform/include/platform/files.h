#pragma once
// UTF-8 file access and folder creation. Linux paths are byte strings, so UTF-8 paths open as they are; Windows
// paths are UTF-16, so a UTF-8 path is converted for the wide API, and a path that is not well-formed UTF-8 (or holds
// a NUL) opens nothing there.
// Threads: [thread-safe]; each call works on its own file.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#ifdef _WIN32
// windows.h turns the name ReplaceFile into ReplaceFileW (a function of its own): in files that include it first, the
// name is ours again. (A file that includes windows.h after this header must #undef ReplaceFile itself.)
#undef ReplaceFile
#endif

namespace platform {

// The line end of a text file on this system, as a file opened in text mode writes it: CR LF on Windows.
#ifdef _WIN32
inline constexpr std::string_view kTextLineEnd = "\r\n";
#else
inline constexpr std::string_view kTextLineEnd = "\n";
#endif

struct FileCloser {
  void operator()(std::FILE* file) const noexcept;
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file by its UTF-8 path with a C mode such as "rb"; null when it cannot be opened.
UniqueFile OpenFileUtf8(const std::string& path, const char* mode);

// True when the path names a regular file (following symbolic links).
bool IsRegularFile(const std::string& path);

// Reads a whole regular file into content, in blocks. Refuses (false, content untouched) what is not a regular file
// or holds more than maxBytes, so a device or a huge file cannot stall or exhaust the caller. A read error ends the
// read like the end of the file.
bool ReadWholeFile(const std::string& path, std::string& content, std::size_t maxBytes);

// Reads at most maxBytes from the start of a regular file into content. The open never waits (a FIFO without a
// writer, a device) and anything but a regular file is refused: false, content untouched.
bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& content);

// Replaces the file's content in one step: the content goes to a new file in the same folder, is flushed to the
// disk and renamed over the path. False on any failure, and then the old file is as it was.
bool ReplaceFile(const std::string& path, std::string_view content);

// Creates a folder and every missing parent. True when the folder exists afterwards.
bool CreateFolders(const std::string& path);

}  // namespace platform
