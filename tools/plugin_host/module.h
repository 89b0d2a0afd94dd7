// A loaded plug-in module (.clap file or .vst3 bundle), mapped as a DAW maps it (dlopen, LoadLibraryW).
//
// [main-thread] Load, instance creation and destruction run on the host's main thread. The MainLoop passed to Load
// must outlive the module; plug-in timers and watches are dispatched when that loop runs.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "host_types.h"
#include "instance.h"
#include "main_loop.h"

namespace kvhost {

class Module {
 public:
  // Opens `path`: a ".vst3" bundle (or the .so inside it) or a ".clap" file. nullptr with `error` set on failure.
  static std::unique_ptr<Module> Load(const std::string& path, MainLoop& loop, const HostOptions& options,
                                      std::string* error);

  virtual ~Module() = default;

  virtual const ModuleInfo& Info() const = 0;
  // Wall time of mapping + entry (CLAP init, VST3 ModuleEntry / InitDll) + factory.
  virtual double LoadMilliseconds() const = 0;
  // Index of the first class that is an audio plug-in, or -1.
  virtual int FirstPluginClass() const = 0;
  virtual std::unique_ptr<Instance> CreateInstance(std::size_t classIndex, std::string* error) = 0;
  virtual HostCallbackCounts Counts() const = 0;
};

}  // namespace kvhost
