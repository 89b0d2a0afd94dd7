// Loading a .vst3 bundle: map the binary inside it (host_platform.h), its module entry, GetPluginFactory.
#pragma once

#include <memory>
#include <string>

#include "module.h"

namespace kvhost {

std::unique_ptr<Module> LoadVst3Module(const std::string& path, MainLoop& loop, const HostOptions& options,
                                       std::string* error);

}  // namespace kvhost
