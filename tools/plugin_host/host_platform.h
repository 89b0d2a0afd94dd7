// What differs between the systems the host tool runs on, each side in a file of its own (host_platform_linux.cpp,
// host_platform_windows.cpp): how a plug-in binary is mapped, where a VST3 bundle keeps its binary and which entry
// points the module offers, the window API an editor embeds through, the services a platform's DAWs offer, and file
// names and arguments in UTF-8.
//
// [main-thread] unless a function says otherwise.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "clap_abi/ext/gui.h"
#include "host_types.h"
#include "vst3_abi/module_entry.h"

namespace kvhost {

// A native window as the plug-in ABIs carry it: an X11 window id on Linux, an HWND on Windows.
using NativeWindow = std::uintptr_t;

// A plug-in binary mapped into this process the way a DAW maps it (Linux: dlopen with every symbol resolved now and
// kept to the module; Windows: LoadLibraryW of the UTF-16 path); unmapped when destroyed.
class PluginLibrary {
 public:
  // nullptr with the system's reason in `error` when the binary cannot be mapped.
  static std::unique_ptr<PluginLibrary> Open(const std::string& path, std::string* error);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // An exported symbol, or nullptr.
  void* Symbol(const char* name) const;
  // The system's handle (dlopen handle, HMODULE).
  void* Handle() const { return handle_; }

 private:
  explicit PluginLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

// The module-wide entry and exit of a VST3 binary, which a host calls around the factory's life: ModuleEntry(handle)
// and ModuleExit on Linux (both required), InitDll() and ExitDll() on Windows (called when exported, as the SDK's
// host does).
class Vst3ModuleEntry {
 public:
  // Finds the entry points and GetPluginFactory; false with `error` naming what the module lacks.
  bool Find(const PluginLibrary& library, std::string* error);
  // Calls the entry; false with `error` when it refuses.
  bool Enter(const PluginLibrary& library, std::string* error);
  // Calls the exit once after a successful Enter.
  void Exit();
  vst3_abi::GetPluginFactoryFunction GetFactory() const { return getFactory_; }

 private:
  void* entry_ = nullptr;
  void* exit_ = nullptr;
  vst3_abi::GetPluginFactoryFunction getFactory_ = nullptr;
  bool entered_ = false;
};

// What loading a module of `format` calls, for reports: "dlopen, ModuleEntry, GetPluginFactory" on Linux,
// "LoadLibraryW, InitDll, GetPluginFactory" on Windows.
std::string LoadSteps(Format format);

// The binary inside a bundle ("X.vst3" -> "X.vst3/Contents/x86_64-linux/X.so" on Linux,
// "X.vst3/Contents/x86_64-win/X.vst3" on Windows); a path that is no folder is used as it is.
std::string Vst3BinaryPath(const std::string& bundlePath);

// The window API an editor embeds through: CLAP "x11" / "win32", VST3 "X11EmbedWindowID" / "HWND".
const char* ClapWindowApi();
clap_abi::Window ClapParentWindow(NativeWindow parent);
const char* Vst3PlatformType();

// Whether the platform's DAWs offer descriptor watches and run loops: CLAP "clap.posix-fd-support" and VST3's
// IRunLoop exist on Linux only; Windows hosts give timers (CLAP) or nothing (VST3) and pump window messages.
bool OffersPosixRunLoop();

// Standard output goes out line by line, so that a reader sees each line as it is printed (the Windows C runtime has
// no line buffering: there it is unbuffered).
void LineBufferStandardOutput();

// Opens a file by its UTF-8 name (Windows: as UTF-16, whatever the code page).
std::FILE* OpenFile(const std::string& path, const char* mode);
// The command line's arguments in UTF-8 (Windows: from the UTF-16 command line; argv holds code-page text there).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace kvhost
