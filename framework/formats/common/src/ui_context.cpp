#include "fw/formats/ui_context.h"

namespace fw {

std::recursive_mutex& UiMutex() {
  // Made on first use; it ends with the module (at unload or process exit), when no call can be running.
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace fw
