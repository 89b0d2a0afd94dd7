#include "korvelin/instance_registry.h"

#include <algorithm>

namespace korvelin {

InstanceRegistry& InstanceRegistry::Get() {
  // Made at the first call, whatever order static constructors run in. (Not constant-initialised: MinGW's std::mutex
  // has no constexpr constructor.)
  static InstanceRegistry registry;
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
