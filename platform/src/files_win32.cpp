#include <windows.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "regular_file_reader.h"
#include "utf16_win32.h"

namespace platform {
namespace {

// Closes a handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  HANDLE Get() const { return handle_; }
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // False when closing reported an error.
  bool Close() {
    if (!Valid()) return true;
    const bool ok = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE handle_;
};

// A handle on a file on a disk (no folder, console, pipe or other device), opened with `access` and shared with
// every other reader and writer; invalid otherwise. What was opened is checked on the handle itself.
Handle OpenDiskFile(const std::string& path, DWORD access) {
  const std::optional<std::wstring> wide = win32::StrictUtf8ToWide(path);
  if (!wide) return Handle(INVALID_HANDLE_VALUE);
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open; a pipe without a free instance fails at once.
  Handle file(CreateFileW(wide->c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid() || GetFileType(file.Get()) != FILE_TYPE_DISK) return Handle(INVALID_HANDLE_VALUE);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.Get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Handle(INVALID_HANDLE_VALUE);
  }
  return file;
}

bool WriteAll(HANDLE file, std::string_view data) {
  while (!data.empty()) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 20));
    if (!WriteFile(file, data.data(), want, &n, nullptr) || n == 0) return false;
    data.remove_prefix(n);
  }
  return true;
}

}  // namespace

detail::RegularFileReader::RegularFileReader(const std::string& path) {
  Handle file = OpenDiskFile(path, GENERIC_READ);
  if (file.Valid()) handle_ = reinterpret_cast<std::intptr_t>(file.Release());
}

detail::RegularFileReader::~RegularFileReader() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

long detail::RegularFileReader::ReadUpTo(char* buffer, std::size_t size) {
  const auto file = reinterpret_cast<HANDLE>(handle_);
  std::size_t got = 0;
  while (got < size) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 20));
    if (!ReadFile(file, buffer + got, want, &n, nullptr)) return got > 0 ? static_cast<long>(got) : -1;
    if (n == 0) break;
    got += n;
  }
  return static_cast<long>(got);
}

void FileCloser::operator()(std::FILE* file) const noexcept {
  if (file != nullptr) std::fclose(file);
}

UniqueFile OpenFileUtf8(const std::string& path, const char* mode) {
  const std::optional<std::wstring> widePath = win32::StrictUtf8ToWide(path);
  const std::optional<std::wstring> wideMode = win32::StrictUtf8ToWide(mode != nullptr ? mode : "");
  if (!widePath || !wideMode) return nullptr;
  // The C runtime's wide open shares the file with other readers and writers, as an ordinary open does.
  return UniqueFile(_wfopen(widePath->c_str(), wideMode->c_str()));
}

bool IsRegularFile(const std::string& path) {
  // No access asked: the file's kind is known without the right to read it.
  return OpenDiskFile(path, 0).Valid();
}

bool ReplaceFile(const std::string& path, std::string_view content) {
  const std::optional<std::wstring> target = win32::StrictUtf8ToWide(path);
  if (!target) return false;
  // A name no other writer uses: this process's id and a counter.
  static std::atomic<unsigned> counter{0};
  std::wstring temporary;
  Handle file(INVALID_HANDLE_VALUE);
  for (int attempt = 0; attempt < 8 && !file.Valid(); ++attempt) {
    temporary = *target + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(counter.fetch_add(1));
    file = Handle(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
    if (!file.Valid() && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (!file.Valid()) return false;
  // On the disk before the move, so that a crash leaves the old file or the new one, never an empty one.
  const bool written = WriteAll(file.Get(), content) && FlushFileBuffers(file.Get());
  if (!file.Close() || !written ||
      !MoveFileExW(temporary.c_str(), target->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

bool CreateFolders(const std::string& path) {
  const std::optional<std::wstring> wide = win32::StrictUtf8ToWide(path);
  if (!wide) return false;
  const std::filesystem::path folder(*wide);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

}  // namespace platform
