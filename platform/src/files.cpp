#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "regular_file_reader.h"

namespace platform {
namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  // False when closing reported an error (a write that only fails when flushed shows here).
  bool Close() {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

// O_NONBLOCK keeps the open from waiting for a FIFO's writer or a device; what it opened is then checked on the
// descriptor itself, so a path swapped in between cannot slip by.
detail::RegularFileReader::RegularFileReader(const std::string& path) {
  if (path.empty()) return;
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0) return;
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  handle_ = fd.Release();
}

detail::RegularFileReader::~RegularFileReader() {
  if (handle_ != -1) ::close(static_cast<int>(handle_));
}

long detail::RegularFileReader::ReadUpTo(char* buffer, std::size_t size) {
  const int fd = static_cast<int>(handle_);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return got > 0 ? static_cast<long>(got) : -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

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

bool ReplaceFile(const std::string& path, std::string_view content) {
  if (path.empty()) return false;
  // A name no other writer uses: this process's id and a counter. Created with 0666 so the umask applies as it would
  // to the file itself.
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int created = -1;
  for (int attempt = 0; attempt < 8 && created < 0; ++attempt) {
    temporary = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (created < 0 && errno != EEXIST) return false;
  }
  if (created < 0) return false;
  Descriptor fd(created);
  // On the disk before the rename, so that a crash leaves the old file or the new one, never an empty one.
  const bool written = WriteAll(fd.Get(), content) && ::fsync(fd.Get()) == 0;
  if (!fd.Close() || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool CreateFolders(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path), error);
  return std::filesystem::is_directory(std::filesystem::path(path), error);
}

}  // namespace platform
