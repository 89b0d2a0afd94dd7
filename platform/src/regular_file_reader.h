#pragma once
// A regular file opened for reading as each system's file code opens it: only a file on a disk (no folder, device,
// FIFO or pipe), checked on what was opened, and an open that never waits. Used by the readers of files_read.cpp;
// defined in files.cpp (Linux) and files_win32.cpp (Windows). One thread per object.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::detail {

class RegularFileReader {
 public:
  // Opens the UTF-8 path; Valid() is false when it names no regular file that can be read.
  explicit RegularFileReader(const std::string& path);
  ~RegularFileReader();
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  bool Valid() const { return handle_ != -1; }
  // Reads up to `size` bytes, retrying short reads; the count read, or -1 on an error before anything was read.
  long ReadUpTo(char* buffer, std::size_t size);

 private:
  std::intptr_t handle_ = -1;  // a descriptor on Linux, a HANDLE on Windows
};

}  // namespace platform::detail
