/*
 * Gives the overlay's work-log rows by place, whether the view state holds every row or only a
 * window of them that starts at logRowsFirst.
 */
#include <cstddef>

#include "korvelin/overlay_host.h"

namespace korvelin {

int LogRowCount(const OverlayViewState& vs) {
  return vs.logRowCount >= 0 ? vs.logRowCount : static_cast<int>(vs.logRows.size());
}

const WorkLogEntry* LogRowAt(const OverlayViewState& vs, int place) {
  const int first = vs.logRowCount >= 0 ? vs.logRowsFirst : 0;
  if (place < first || place >= LogRowCount(vs)) return nullptr;
  const auto index = static_cast<std::size_t>(place - first);
  return index < vs.logRows.size() ? &vs.logRows[index] : nullptr;
}

}  // namespace korvelin
