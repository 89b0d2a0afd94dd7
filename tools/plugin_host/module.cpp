/*
 * Picks the loader for a plug-in path. The path is made absolute and normalized, and then the
 * extension, or the path being a directory, selects CLAP or VST3. A bare file is tried as VST3
 * first and as CLAP when that fails.
 */
#include "module.h"

#include <filesystem>

#include "clap_module.h"
#include "vst3_module.h"

namespace kvhost {

std::unique_ptr<Module> Module::Load(const std::string& path, MainLoop& loop, const HostOptions& options,
                                     std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec || !fs::exists(absolute, ec)) {
    *error = "no such file: " + path;
    return nullptr;
  }
  std::string clean = absolute.lexically_normal().string();
  // This drops a trailing slash such as the one in "X.vst3/", which lexically_normal keeps;
  // without it, extension() of that path would be empty.
  if (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  const std::string extension = fs::path(clean).extension().string();
  if (extension == ".clap") return LoadClapModule(clean, loop, options, error);
  if (extension == ".vst3" || fs::is_directory(clean, ec)) return LoadVst3Module(clean, loop, options, error);
  // A bare shared object: a VST3 module if it exports ModuleEntry, else try CLAP.
  auto vst3 = LoadVst3Module(clean, loop, options, error);
  if (vst3 != nullptr) return vst3;
  return LoadClapModule(clean, loop, options, error);
}

}  // namespace kvhost
