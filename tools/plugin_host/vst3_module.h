// Loading a .vst3 bundle on Linux: dlopen Contents/x86_64-linux/<Name>.so, ModuleEntry, GetPluginFactory.
#pragma once

#include <memory>
#include <string>

#include "module.h"

namespace kvhost {

// The shared object inside a bundle ("X.vst3" -> "X.vst3/Contents/x86_64-linux/X.so"); a plain file path is used
// as it is.
std::string Vst3BinaryPath(const std::string& bundlePath);

std::unique_ptr<Module> LoadVst3Module(const std::string& path, MainLoop& loop, const HostOptions& options,
                                       std::string* error);

}  // namespace kvhost
