// The host tool on Windows: LoadLibraryW, InitDll / ExitDll, x86_64-win bundles, HWND embedding, UTF-16 file names
// and command line.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <filesystem>

#include "host_platform.h"
#include "utf16_windows.h"
#include "vst3_abi/plug_view.h"

namespace kvhost {

namespace {

// Builds "error N (text)" from a Windows error code. FormatMessageW allocates the text itself; if
// it fails, text stays null and the result is the bare "error N". Trailing CR, LF and spaces are
// removed so that the message fits on one line.
std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = text != nullptr ? WideToUtf8(text) : std::string();
  // Frees the buffer that FORMAT_MESSAGE_ALLOCATE_BUFFER allocated.
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
    message.pop_back();
  }
  return "error " + std::to_string(code) + (message.empty() ? "" : " (" + message + ")");
}

}  // namespace

std::wstring Utf8ToWide(const std::string& text) {
  // Empty input returns at once, because a zero-length conversion would fail.
  if (text.empty()) return {};
  // Two passes: the first call only measures the UTF-16 units, and the second fills a string of
  // exactly that size.
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

std::string WideToUtf8(const wchar_t* text) {
  // With length -1 the count includes the terminator, so 1 means an empty string and 0 means
  // failure, and both give an empty result.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string narrow(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), bytes, nullptr, nullptr);
  narrow.pop_back();  // the terminator
  return narrow;
}

std::unique_ptr<PluginLibrary> PluginLibrary::Open(const std::string& path, std::string* error) {
  // The DLL's own folder is searched for what it imports, as DAWs load plug-ins.
  HMODULE module = LoadLibraryExW(Utf8ToWide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  // The DLL's folder is searched for its imports because of LOAD_WITH_ALTERED_SEARCH_PATH, which
  // applies when the path is absolute.
  if (module == nullptr) {
    *error = "LoadLibraryW failed: " + SystemMessage(GetLastError());
    return nullptr;
  }
  // The constructor is private, so new is used, and only a non-null module is wrapped.
  return std::unique_ptr<PluginLibrary>(new PluginLibrary(module));
}

PluginLibrary::~PluginLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

void* PluginLibrary::Symbol(const char* name) const {
  // GetProcAddress gives null for a missing export.
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

bool Vst3ModuleEntry::Find(const PluginLibrary& library, std::string* error) {
  entry_ = library.Symbol(vst3_abi::kInitDllSymbol);
  exit_ = library.Symbol(vst3_abi::kExitDllSymbol);
  getFactory_ = reinterpret_cast<vst3_abi::GetPluginFactoryFunction>(library.Symbol(vst3_abi::kGetPluginFactorySymbol));
  // Only GetPluginFactory is required on Windows; InitDll and ExitDll may be absent, and their
  // pointers then stay null.
  if (getFactory_ == nullptr) {
    *error = "the module does not export GetPluginFactory";
    return false;
  }
  return true;
}

// The library handle is not needed here. A module without InitDll counts as entered.
bool Vst3ModuleEntry::Enter(const PluginLibrary&, std::string* error) {
  if (entry_ != nullptr && !reinterpret_cast<vst3_abi::InitDllFunction>(entry_)()) {
    *error = "InitDll returned false";
    return false;
  }
  entered_ = true;
  return true;
}

void Vst3ModuleEntry::Exit() {
  // ExitDll is called only after a successful Enter and only when it is exported; the flag is then
  // cleared, so a second Exit does nothing.
  if (entered_ && exit_ != nullptr) reinterpret_cast<vst3_abi::ExitDllFunction>(exit_)();
  entered_ = false;
}

std::string LoadSteps(Format format) {
  return format == Format::kClap ? "LoadLibraryW, clap_entry.init, get_factory"
                                 : "LoadLibraryW, InitDll, GetPluginFactory";
}

std::string Vst3BinaryPath(const std::string& bundlePath) {
  namespace fs = std::filesystem;
  // The path is widened first so that std::filesystem sees the name in UTF-16 rather than in the
  // code page.
  const fs::path bundle(Utf8ToWide(bundlePath));
  std::error_code ec;
  // A path that is not a folder, or that cannot be checked, is returned unchanged.
  if (!fs::is_directory(bundle, ec)) return bundlePath;
  // For example, "C:\p\X.vst3" gives "C:\p\X.vst3\Contents\x86_64-win\X.vst3".
  fs::path clean = bundle;
  if (!clean.has_filename()) clean = clean.parent_path();  // "X.vst3\"
  // The DLL inside carries the bundle's whole name, extension included.
  return WideToUtf8((clean / L"Contents" / vst3_abi::kWindowsArchFolder / clean.filename()).c_str());
}

const char* ClapWindowApi() { return clap_abi::kWindowApiWin32; }

clap_abi::Window ClapParentWindow(NativeWindow parent) {
  clap_abi::Window window{};
  window.api = clap_abi::kWindowApiWin32;
  // The HWND travels through the ABI as a pointer.
  window.win32 = reinterpret_cast<void*>(parent);
  return window;
}

const char* Vst3PlatformType() { return vst3_abi::kPlatformTypeHwnd; }

// Windows gets no descriptor-based run loop.
bool OffersPosixRunLoop() { return false; }

// _IONBF: each write goes out at once.
void LineBufferStandardOutput() { std::setvbuf(stdout, nullptr, _IONBF, 0); }

std::FILE* OpenFile(const std::string& path, const char* mode) {
  // _wfopen takes the mode in UTF-16 as well, so both strings are converted.
  return _wfopen(Utf8ToWide(path).c_str(), Utf8ToWide(mode).c_str());
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  // The command line is split again from its UTF-16 form, so the count comes from here rather than
  // from argc. If the split fails, argv is used as it is.
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(WideToUtf8(wide[i]));
  // Frees the array that CommandLineToArgvW allocated, after every string has been copied out of
  // it.
  LocalFree(wide);
  return arguments;
}

}  // namespace kvhost
