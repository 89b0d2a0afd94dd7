/*
 * Converts between the plug-in's UTF-8 strings and the UTF-16 the wide Win32 calls take, asking
 * each API call first for the output size and then filling a buffer of exactly that size.
 */
#include "utf16_win32.h"

#include <windows.h>

#include <climits>

namespace platform::win32 {

std::optional<std::wstring> StrictUtf8ToWide(std::string_view path) {
  // The API measures its input as an int, so longer input cannot be passed; a NUL would end the
  // path early.
  if (path.empty() || path.find('\0') != std::string_view::npos || path.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(path.size());
  // With no buffer, the call only counts UTF-16 units; MB_ERR_INVALID_CHARS makes it return 0 on
  // any ill-formed byte.
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
  if (units <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), units) != units) {
    return std::nullopt;
  }
  return wide;
}

std::string WideToUtf8(std::wstring_view text) {
  text = text.substr(0, text.find(L'\0'));
  // One UTF-16 unit needs at most three UTF-8 bytes (a surrogate pair's two units take four), so
  // the byte count stays within int.
  if (text.empty() || text.size() > INT_MAX / 3) return {};
  const int size = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace platform::win32
