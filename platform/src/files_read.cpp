// The whole-file and file-start readers, the same on every system over its RegularFileReader.
#include <utility>

#include "platform/files.h"
#include "regular_file_reader.h"

namespace platform {

bool ReadWholeFile(const std::string& path, std::string& content, std::size_t maxBytes) {
  detail::RegularFileReader file(path);
  if (!file.Valid()) return false;
  std::string read;
  char block[8192];
  for (;;) {
    const long got = file.ReadUpTo(block, sizeof block);
    if (got <= 0) break;
    if (read.size() + static_cast<std::size_t>(got) > maxBytes) return false;
    read.append(block, static_cast<std::size_t>(got));
  }
  content = std::move(read);
  return true;
}

bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& content) {
  detail::RegularFileReader file(path);
  if (!file.Valid()) return false;
  std::string read(maxBytes, '\0');
  const long got = file.ReadUpTo(read.data(), read.size());
  if (got < 0) return false;
  read.resize(static_cast<std::size_t>(got));
  content = std::move(read);
  return true;
}

}  // namespace platform
