#include "korvelin/album_table_path.h"

#include <array>

#include "platform/files.h"

namespace korvelin {

namespace {

constexpr std::array<std::string_view, 7> kTableExtensions = {".xlsx", ".xlsm", ".xls",    ".ods",
                                                              ".csv",  ".tsv",  ".numbers"};

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The length of the drive prefix ("C:"), 0 when the path has none. One letter before the colon is a drive, never
// a scheme.
std::size_t DrivePrefix(std::string_view path) {
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':' ? 2 : 0;
}

}  // namespace

bool HasLocalTablePathForm(std::string_view path) {
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  const std::size_t drive = DrivePrefix(path);
  const std::string_view rest = path.substr(drive);
  if (rest.empty() || !IsSeparator(rest[0])) return false;     // relative, or drive-relative ("C:a.csv")
  if (rest.size() >= 2 && IsSeparator(rest[1])) return false;  // a network or device path
  if (rest.find(':') != std::string_view::npos) return false;  // a scheme, or a stream of a file
  const std::string_view name = rest.substr(rest.find_last_of("/\\") + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  for (const std::string_view extension : kTableExtensions) {
    if (EqualsIgnoringAsciiCase(name.substr(dot), extension)) return true;
  }
  return false;
}

bool MayOpenAlbumTable(const std::string& path) {
  return HasLocalTablePathForm(path) && platform::IsRegularFile(path);
}

}  // namespace korvelin
