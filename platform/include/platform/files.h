#pragma once
// UTF-8 file access and folder creation. Linux paths are byte strings, so UTF-8 paths open as they are.
// Threads: [thread-safe]; each call works on its own file.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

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

// Creates a folder and every missing parent. True when the folder exists afterwards.
bool CreateFolders(const std::string& path);

}  // namespace platform
