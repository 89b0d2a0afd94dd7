#include "language/language_file.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

#include "language/language_setting.h"
#include "platform/services.h"

namespace korvelin {

std::string AppDataFolder() {
  platform::Services& services = platform::Services::Current();
  std::string base;
  // The XDG rules: an unset, empty or relative XDG_CONFIG_HOME means the default folder under HOME.
  const std::optional<std::string> configHome = services.GetEnv("XDG_CONFIG_HOME");
  if (configHome && !configHome->empty() && configHome->front() == '/') {
    base = *configHome;
  } else {
    const std::optional<std::string> home = services.GetEnv("HOME");
    if (!home || home->empty()) {
      return {};
    }
    base = *home + "/.config";
  }
  return base + "/Tarvesk Audio" + "/QV Korvelin Free";
}

std::string LanguageFilePath() {
  const std::string folder = AppDataFolder();
  if (folder.empty()) {
    return {};
  }
  return folder + "/language.txt";
}

void LoadLanguageSetting(const std::string& path) {
  if (path.empty()) {
    return;
  }
  std::string line;
  std::ifstream in(std::filesystem::path(path), std::ios::in);
  if (in.is_open()) {
    std::getline(in, line);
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
  const std::filesystem::path file(path);
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);

  std::ofstream out(file, std::ios::out | std::ios::trunc);
  if (!out.is_open()) {
    return false;
  }
  const std::string_view code =
      stored == kLanguageSystem ? std::string_view("system") : LanguageCodes()[static_cast<std::size_t>(stored - 1)];
  out << code << '\n';
  // Closing flushes: a full disk shows only there.
  out.close();
  return !out.fail();
}

}  // namespace korvelin
