#include "language/language_file.h"

#include <cstddef>
#include <mutex>
#include <string_view>

#include "language/language_setting.h"
#include "platform/app_data.h"
#include "platform/files.h"

namespace korvelin {

std::string AppDataFolder() { return platform::AppDataFolder("Tarvesk Audio", "QV Korvelin Free"); }

std::string LanguageFilePath() {
  const std::string folder = AppDataFolder();
  if (folder.empty()) {
    return {};
  }
  return platform::JoinPath(folder, "language.txt");
}

namespace {

// The first line is read from at most this many bytes. A code with its line end needs a handful; a first line that
// does not end within them is no code.
constexpr std::size_t kMaxLineBytes = 64;

// The file that the choice in force could not be written to, or empty. It holds an older choice, and reading it
// must not undo the new one for this process (the editor reads the file each time it is laid out).
class UnsavedFile {
 public:
  bool Is(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return !path_.empty() && path_ == path;
  }
  void Set(const std::string& path, bool saved) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (saved) {
      path_.clear();
    } else {
      path_ = path;
    }
  }

 private:
  std::mutex mutex_;
  std::string path_;
};

UnsavedFile& Unsaved() {
  static UnsavedFile file;
  return file;
}

}  // namespace

void LoadLanguageSetting(const std::string& path) {
  if (path.empty() || Unsaved().Is(path)) {
    return;
  }
  std::string line;
  std::string start;
  if (platform::ReadFileStart(path, kMaxLineBytes, start)) {
    const std::size_t lineEnd = start.find('\n');
    if (lineEnd != std::string::npos) {
      line = start.substr(0, lineEnd);
    } else if (start.size() < kMaxLineBytes) {
      line = start;  // a last line without its line end
    }
  }
  const std::size_t end = line.find_last_not_of(" \t\n\v\f\r");
  line.erase(end == std::string::npos ? 0 : end + 1);

  int value = kLanguageSystem;
  const auto& codes = LanguageCodes();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (line == codes[i]) {
      value = static_cast<int>(i) + 1;
      break;
    }
  }
  LanguageSetting().exchange(value);
}

bool SaveLanguageSetting(int value, const std::string& path) {
  const int stored = (value >= kLanguageSystem && value <= kLanguageItalian) ? value : kLanguageSystem;
  // The choice takes effect in this process whether or not the file can be written.
  LanguageSetting().exchange(stored);
  if (path.empty()) {
    return false;
  }
  platform::CreateFolders(std::string(platform::ParentFolder(path)));
  std::string line(stored == kLanguageSystem ? std::string_view("system")
                                             : LanguageCodes()[static_cast<std::size_t>(stored - 1)]);
  line += platform::kTextLineEnd;  // a text file's line end: CR LF on Windows
  // Written beside the old file and renamed over it: a full disk or a read-only folder leaves the old file whole.
  const bool saved = platform::ReplaceFile(path, line);
  Unsaved().Set(path, saved);
  return saved;
}

}  // namespace korvelin
