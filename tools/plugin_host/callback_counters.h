// Counters of what a plug-in asked of the host. [thread-safe]: some CLAP host calls may come from any thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "host_types.h"

namespace kvhost {

// Every field is a separate atomic, so a plug-in callback on any thread may bump one without a
// lock. `lastEditedParam` starts at -1 until the first value event inside a gesture stores an id.
// `outputParamValues` counts value events that arrive while no gesture is open.
struct CallbackCounters {
  std::atomic<std::uint64_t> timersRegistered{0};
  std::atomic<std::uint64_t> timerCalls{0};
  std::atomic<std::uint64_t> fdsRegistered{0};
  std::atomic<std::uint64_t> mainThreadCallbacks{0};
  std::atomic<std::uint64_t> restartRequests{0};
  std::atomic<std::uint64_t> dirtyMarks{0};
  std::atomic<std::uint64_t> paramEdits{0};
  std::atomic<std::uint64_t> gesturesBegun{0};
  std::atomic<std::uint64_t> gesturesEnded{0};
  std::atomic<std::int64_t> lastEditedParam{-1};
  std::atomic<double> lastEditedValue{0.0};
  std::atomic<std::uint64_t> outputParamValues{0};
  std::atomic<std::uint64_t> paramRescans{0};
  std::atomic<std::uint64_t> logLines{0};
  std::atomic<std::uint64_t> hostNameQueries{0};

  // Each field is loaded on its own, so fields bumped while this copy runs may mix older and newer
  // values; the result is not one consistent moment.
  HostCallbackCounts Snapshot() const {
    HostCallbackCounts c;
    c.timersRegistered = timersRegistered.load();
    c.timerCalls = timerCalls.load();
    c.fdsRegistered = fdsRegistered.load();
    c.mainThreadCallbacks = mainThreadCallbacks.load();
    c.restartRequests = restartRequests.load();
    c.dirtyMarks = dirtyMarks.load();
    c.paramEdits = paramEdits.load();
    c.gesturesBegun = gesturesBegun.load();
    c.gesturesEnded = gesturesEnded.load();
    c.lastEditedParam = lastEditedParam.load();
    c.lastEditedValue = lastEditedValue.load();
    c.outputParamValues = outputParamValues.load();
    c.paramRescans = paramRescans.load();
    c.logLines = logLines.load();
    c.hostNameQueries = hostNameQueries.load();
    return c;
  }
};

}  // namespace kvhost
