#include "korvelin/instance_registry.h"

#include <algorithm>

namespace korvelin {

InstanceRegistry& InstanceRegistry::Get() {
  // Constant-initialised: it exists before the first instance, whatever order static constructors run in.
  static constinit InstanceRegistry registry;
  return registry;
}

void InstanceRegistry::Add(const Korvelin* instance) {
  std::lock_guard<std::mutex> lock(registryMutex);
  instances.push_back(instance);
}

void InstanceRegistry::Remove(const Korvelin* instance) {
  std::lock_guard<std::mutex> lock(registryMutex);
  std::erase(instances, instance);
}

bool InstanceRegistry::IsOldest(const Korvelin* instance) {
  std::lock_guard<std::mutex> lock(registryMutex);
  return !instances.empty() && instances.front() == instance;
}

}  // namespace korvelin
