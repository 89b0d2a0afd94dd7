// UTF-8 and the UTF-16 of the Win32 API, for the host tool's Windows files (host_platform_windows.cpp).
#pragma once

#include <string>

namespace kvhost {

std::wstring Utf8ToWide(const std::string& text);
// Up to the first NUL.
std::string WideToUtf8(const wchar_t* text);

}  // namespace kvhost
