// _CRT_RAND_S makes the C runtime declare rand_s, its draw from the system's random source (RtlGenRandom).
#define _CRT_RAND_S
#include <stdlib.h>
// windows.h before shellapi.h, which needs its types.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/win32_windows.h"
#include "utf16_win32.h"

namespace platform {
namespace {

// 100-ns ticks between 1601-01-01 (the FILETIME epoch) and 1970-01-01.
constexpr std::uint64_t kTicksFrom1601To1970 = 116444736000000000ULL;

double PerformanceCounterPeriod() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);  // never fails on Windows XP and later
  return 1.0 / static_cast<double>(frequency.QuadPart);
}

// The primary languages (the low 10 bits of a LANGID) that the plug-in's texts tell apart, as ISO 639 codes.
std::string LanguageCode(LANGID language) {
  switch (language & 0x3FF) {
    case 0x07: return "de";
    case 0x0A: return "es";
    case 0x0C: return "fr";
    case 0x10: return "it";
    case 0x09: return "en";
    default: return {};
  }
}

class Win32Services final : public Services {
 public:
  double SteadySeconds() override {
    static const double period = PerformanceCounterPeriod();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * period;
  }

  double WallSeconds() override {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const std::uint64_t ticks = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<double>(static_cast<std::int64_t>(ticks - kTicksFrom1601To1970)) / 1e7;
  }

  // From the process's own environment block through the wide API, so that a value outside the system code page
  // (a user folder named in Japanese) arrives whole, as UTF-8.
  std::optional<std::string> GetEnv(const char* name) override {
    const std::optional<std::wstring> wideName = win32::StrictUtf8ToWide(name != nullptr ? name : "");
    if (!wideName) return std::nullopt;
    std::wstring value(256, L'\0');
    for (;;) {
      SetLastError(ERROR_SUCCESS);
      const DWORD got = GetEnvironmentVariableW(wideName->c_str(), value.data(), static_cast<DWORD>(value.size()));
      if (got == 0) {
        // An empty value and a missing variable both give 0; only the error tells them apart.
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
      }
      if (got < value.size()) {
        value.resize(got);
        return win32::WideToUtf8(value);
      }
      value.assign(got, L'\0');  // too small: `got` is the size needed, with its NUL
    }
  }

  std::uint32_t Random32() override {
    unsigned int value = 0;
    if (rand_s(&value) != 0) value = static_cast<unsigned int>(GetTickCount64() * 2654435761ULL);
    return value;
  }

  std::vector<TopLevelWindow> OwnTopLevelWindows() override { return ListOwnWin32Windows(); }

  // The shell's "open" verb on this thread: the file's default application starts; nothing of ours stays behind.
  bool OpenWithDefaultApp(const std::string& path) override {
    const std::optional<std::wstring> file = win32::StrictUtf8ToWide(path);
    if (!file) return false;
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", file->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values above 32 mean success (the result is an old-style code, not a real instance handle).
    return reinterpret_cast<INT_PTR>(result) > 32;
  }

  std::string UserInterfaceLanguage() override { return LanguageCode(GetUserDefaultUILanguage()); }
};

}  // namespace

Services& RealServices() {
  static Win32Services services;
  return services;
}

}  // namespace platform
