#pragma once
// How the host maps a plug-in module, like a DAW: resolve everything now, keep its symbols to itself.

#include <dlfcn.h>

namespace kvhost {

// Under AddressSanitizer the module is never unmapped: libraries it pulled in (pixman, cairo, fontconfig) keep
// one-time global allocations, which turn into "leaks" from an unknown module once dlclose unloads them.
constexpr int PluginDlopenFlags() {
#if defined(__SANITIZE_ADDRESS__)
  return RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
#else
  return RTLD_NOW | RTLD_LOCAL;
#endif
}

}  // namespace kvhost
