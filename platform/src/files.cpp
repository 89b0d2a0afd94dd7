#include "platform/files.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace platform {

void FileCloser::operator()(std::FILE* file) const noexcept {
  if (file != nullptr) std::fclose(file);
}

UniqueFile OpenFileUtf8(const std::string& path, const char* mode) {
  if (path.empty()) return nullptr;
  return UniqueFile(std::fopen(path.c_str(), mode));
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& content, std::size_t maxBytes) {
  if (!IsRegularFile(path)) return false;
  UniqueFile file = OpenFileUtf8(path, "rb");
  if (!file) return false;
  // Check again on the open stream: the path may have been replaced between the two looks.
  struct stat info {};
  if (::fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::string read;
  char block[8192];
  for (;;) {
    std::size_t got = std::fread(block, 1, sizeof block, file.get());
    if (got == 0) break;
    if (read.size() + got > maxBytes) return false;
    read.append(block, got);
  }
  content = std::move(read);
  return true;
}

bool CreateFolders(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path), error);
  return std::filesystem::is_directory(std::filesystem::path(path), error);
}

}  // namespace platform
