/*
 * Runs the state check with one helper, RestoreAndSave, which creates a fresh instance, loads a
 * blob into it and saves it again. CheckStateRoundTrip calls the helper twice: once on the saving
 * instance's blob and once on the first round's result. Parameter values after the first restore
 * are compared with the saving instance's values by position. The result is ok only when both
 * rounds succeed and the first and second saves match.
 */
#include "state_round_trip.h"

#include <algorithm>
#include <cmath>

#include "report.h"

namespace kvhost {

namespace {

// Both the component and the controller bytes must match; writeCalls is not compared.
bool SameBytes(const StateBlob& a, const StateBlob& b) { return a.component == b.component && a.controller == b.controller; }

// Restores `state` into a fresh instance and saves it again into `out`.
bool RestoreAndSave(Module& module, std::size_t classIndex, const StateBlob& state, StateBlob* out,
                    std::vector<ParamInfo>* params, std::uint64_t* readCalls, std::string* error) {
  // The instance is a local unique_ptr, so it is destroyed when this returns, before the next
  // round creates its own.
  auto fresh = module.CreateInstance(classIndex, error);
  if (!fresh) {
    *error = "creating a fresh instance failed: " + *error;
    return false;
  }
  // Each failure prefixes the reason that the instance wrote into `error`. The caller may prefix
  // that again with "second round: ".
  if (!fresh->LoadState(state, error)) {
    *error = "the restore was refused: " + *error;
    return false;
  }
  // Read calls and parameters are taken after the load and before the save, so they describe the
  // restored state.
  if (readCalls != nullptr) *readCalls = fresh->LastLoadReadCalls();
  if (params != nullptr) *params = fresh->Params();
  if (!fresh->SaveState(out, error)) {
    *error = "saving the restored state failed: " + *error;
    return false;
  }
  return true;
}

}  // namespace

StateRoundTrip CheckStateRoundTrip(Module& module, std::size_t classIndex, const StateBlob& saved,
                                   const std::vector<ParamInfo>& savedParams) {
  StateRoundTrip result;
  StateBlob first;
  std::vector<ParamInfo> restoredParams;
  if (!RestoreAndSave(module, classIndex, saved, &first, &restoredParams, &result.readCalls, &result.error)) {
    return result;
  }
  result.sameAsSaved = SameBytes(first, saved);
  // Parameters are compared by position up to the shorter list, so extra parameters on either side
  // go unreported. A different id at the same position counts as a change.
  for (std::size_t i = 0; i < std::min(savedParams.size(), restoredParams.size()); ++i) {
    const ParamInfo& a = savedParams[i];
    const ParamInfo& b = restoredParams[i];
    if (a.isReadOnly) continue;  // meters and host-side figures, not state
    // Normalized values that differ by 1e-9 or less are not reported.
    if (a.id != b.id || std::abs(a.normalized - b.normalized) > 1e-9) {
      result.changedByRestore.push_back({a.name, DisplayText(a), DisplayText(b)});
    }
  }
  StateBlob second;
  // The second round restores `first`, not `saved`. A plug-in that changes its state on restore
  // can still pass, as long as that change is stable.
  if (!RestoreAndSave(module, classIndex, first, &second, nullptr, nullptr, &result.error)) {
    result.error = "second round: " + result.error;
    return result;
  }
  // On a mismatch, sameAsSaved and changedByRestore still hold the first round's findings.
  if (!SameBytes(first, second)) {
    result.error = "restoring the restored state and saving it again gives different bytes (" +
                   std::to_string(first.component.size()) + " then " + std::to_string(second.component.size()) +
                   " bytes)";
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace kvhost
