#pragma once
// The live instances of this plug-in file, oldest first. Only the oldest counts working time.
//
// Threads: [thread-safe]; each operation takes registryMutex for its own work only. During construction it is taken
// inside the deliverable's create lock; it is never held together with an instance's own locks.

#include <mutex>
#include <vector>

namespace korvelin {

class Korvelin;

class InstanceRegistry {
 public:
  static InstanceRegistry& Get();

  void Add(const Korvelin* instance);
  void Remove(const Korvelin* instance);
  bool IsOldest(const Korvelin* instance);

 private:
  InstanceRegistry() = default;

  std::mutex registryMutex;
  std::vector<const Korvelin*> instances;  // addresses only: compared, never dereferenced
};

}  // namespace korvelin
