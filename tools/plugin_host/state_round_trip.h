// The state's round trip, as a DAW makes it over a save and a reopen. [main-thread]
//
// The state an instance saved is restored into a fresh instance and saved again; that save, restored into another
// fresh instance and saved once more, must give the same bytes. A plug-in may change what it restores on purpose (a
// timer that always comes back paused), so the first restore's parameter differences from the saving instance are
// information, not a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host_types.h"
#include "module.h"

namespace kvhost {

struct ParamDifference {
  std::string name;
  std::string savedText;
  std::string restoredText;
};

struct StateRoundTrip {
  bool ok = false;            // both restores accepted, and the last two saves are the same bytes
  std::string error;          // why not, when !ok
  std::uint64_t readCalls = 0;  // stream calls of the first restore
  bool sameAsSaved = false;   // the first restore saved exactly what was restored
  std::vector<ParamDifference> changedByRestore;
};

// `saved` and `savedParams` come from the saving instance; fresh instances of class `classIndex` do the rest.
StateRoundTrip CheckStateRoundTrip(Module& module, std::size_t classIndex, const StateBlob& saved,
                                   const std::vector<ParamInfo>& savedParams);

}  // namespace kvhost
