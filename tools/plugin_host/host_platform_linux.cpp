// The host tool on Linux: dlopen, ModuleEntry / ModuleExit, x86_64-linux bundles, X11 embedding.
#include <dlfcn.h>

#include <filesystem>

#include "dlopen_flags.h"
#include "host_platform.h"
#include "vst3_abi/plug_view.h"

namespace kvhost {

std::unique_ptr<PluginLibrary> PluginLibrary::Open(const std::string& path, std::string* error) {
  // The flags resolve every symbol now, so an unresolved import fails here with dlerror's message
  // rather than at the first call. Because the mapping is local, the module's symbols are not
  // offered to modules loaded later.
  void* handle = dlopen(path.c_str(), PluginDlopenFlags());
  if (handle == nullptr) {
    *error = std::string("dlopen failed: ") + dlerror();
    return nullptr;
  }
  // The constructor is private, so new is used rather than make_unique. An object is only built
  // from a non-null handle, which the destructor relies on.
  return std::unique_ptr<PluginLibrary>(new PluginLibrary(handle));
}

PluginLibrary::~PluginLibrary() { dlclose(handle_); }

// dlsym gives nullptr for a symbol the module does not export.
void* PluginLibrary::Symbol(const char* name) const { return dlsym(handle_, name); }

bool Vst3ModuleEntry::Find(const PluginLibrary& library, std::string* error) {
  entry_ = library.Symbol(vst3_abi::kModuleEntrySymbol);
  exit_ = library.Symbol(vst3_abi::kModuleExitSymbol);
  getFactory_ = reinterpret_cast<vst3_abi::GetPluginFactoryFunction>(library.Symbol(vst3_abi::kGetPluginFactorySymbol));
  // On Linux all three exports are required, and a missing one fails Find.
  if (entry_ == nullptr || exit_ == nullptr || getFactory_ == nullptr) {
    *error = "the module does not export ModuleEntry, ModuleExit and GetPluginFactory";
    return false;
  }
  return true;
}

bool Vst3ModuleEntry::Enter(const PluginLibrary& library, std::string* error) {
  // ModuleEntry receives the dlopen handle of the module itself.
  if (!reinterpret_cast<vst3_abi::ModuleEntryFunction>(entry_)(library.Handle())) {
    *error = "ModuleEntry returned false";
    return false;
  }
  entered_ = true;
  return true;
}

void Vst3ModuleEntry::Exit() {
  // ModuleExit is called only after a successful Enter, and the flag is cleared, so a second Exit
  // does nothing.
  if (entered_) reinterpret_cast<vst3_abi::ModuleExitFunction>(exit_)();
  entered_ = false;
}

std::string LoadSteps(Format format) {
  return format == Format::kClap ? "dlopen, clap_entry.init, get_factory" : "dlopen, ModuleEntry, GetPluginFactory";
}

std::string Vst3BinaryPath(const std::string& bundlePath) {
  namespace fs = std::filesystem;
  const fs::path bundle(bundlePath);
  std::error_code ec;
  // A path that is not a folder, or that cannot be checked (the error goes to ec and nothing
  // throws), is returned unchanged.
  if (!fs::is_directory(bundle, ec)) return bundlePath;
  fs::path clean = bundle;
  // A trailing slash leaves an empty filename, so the parent path is taken to get the bundle's own
  // name.
  if (!clean.has_filename()) clean = clean.parent_path();  // "X.vst3/"
  const std::string name = clean.stem().string();
  // For example, "/p/X.vst3" has the stem "X" and gives "/p/X.vst3/Contents/x86_64-linux/X.so".
  return (clean / "Contents" / vst3_abi::kLinuxArchFolder / (name + ".so")).string();
}

const char* ClapWindowApi() { return clap_abi::kWindowApiX11; }

clap_abi::Window ClapParentWindow(NativeWindow parent) {
  clap_abi::Window window{};
  window.api = clap_abi::kWindowApiX11;
  window.x11 = parent;
  return window;
}

const char* Vst3PlatformType() { return vst3_abi::kPlatformTypeX11EmbedWindowId; }

bool OffersPosixRunLoop() { return true; }

// _IOLBF flushes stdout at each newline.
void LineBufferStandardOutput() { std::setvbuf(stdout, nullptr, _IOLBF, 0); }

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

// Arguments are copied as they are, with no conversion.
std::vector<std::string> Utf8Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

}  // namespace kvhost
