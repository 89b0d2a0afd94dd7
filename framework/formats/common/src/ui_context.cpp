#include "fw/formats/ui_context.h"

namespace fw {

std::recursive_timed_mutex& UiMutex() {
  // Constructed on first use and never destroyed: a host may still call in while the process exits.
  static auto* mutex = new std::recursive_timed_mutex;
  return *mutex;
}

}  // namespace fw
