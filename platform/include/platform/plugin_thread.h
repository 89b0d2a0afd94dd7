#pragma once
// Threads that the plug-in starts itself (a format wrapper's own idle timer) versus the host's threads. The window
// system is used from the host's threads only: the X libraries set up a connection with process-wide state (the
// authority file name in Xau) that races with the host's own connects, and a host runs its toolkit on its own
// thread.

namespace platform {

// Marks the calling thread as the plug-in's own for the mark's lifetime. [thread-local]
class ScopedPluginThread {
 public:
  ScopedPluginThread();
  ~ScopedPluginThread();
  ScopedPluginThread(const ScopedPluginThread&) = delete;
  ScopedPluginThread& operator=(const ScopedPluginThread&) = delete;

 private:
  bool previous_;
};

// True on a thread that a ScopedPluginThread marks. [thread-safe]
bool OnPluginThread();

}  // namespace platform
