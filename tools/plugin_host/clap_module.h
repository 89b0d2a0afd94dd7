// Loading a .clap module: map it (host_platform.h), clap_entry->init, the plug-in factory.
#pragma once

#include <memory>
#include <string>

#include "module.h"

namespace kvhost {

std::unique_ptr<Module> LoadClapModule(const std::string& path, MainLoop& loop, const HostOptions& options,
                                       std::string* error);

}  // namespace kvhost
