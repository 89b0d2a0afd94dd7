// The host's side of parameter edits made by the plug-in, given through IEditController::SetComponentHandler.
#pragma once

#include <cstdint>

#include "vst3_abi/funknown.h"

namespace vst3_abi {

// IComponentHandler::RestartComponent flags
inline constexpr std::int32_t kReloadComponent = 1 << 0;
inline constexpr std::int32_t kIoChanged = 1 << 1;
inline constexpr std::int32_t kParamValuesChanged = 1 << 2;
inline constexpr std::int32_t kLatencyChanged = 1 << 3;
inline constexpr std::int32_t kParamTitlesChanged = 1 << 4;
inline constexpr std::int32_t kMidiCcAssignmentChanged = 1 << 5;
inline constexpr std::int32_t kNoteExpressionChanged = 1 << 6;
inline constexpr std::int32_t kIoTitlesChanged = 1 << 7;
inline constexpr std::int32_t kPrefetchableSupportChanged = 1 << 8;
inline constexpr std::int32_t kRoutingInfoChanged = 1 << 9;
inline constexpr std::int32_t kKeyswitchChanged = 1 << 10;
inline constexpr std::int32_t kParamIdMappingChanged = 1 << 11;

// [main-thread] Called by the plug-in only.
class IComponentHandler : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

  virtual TResult BeginEdit(ParamId id) = 0;                          // slot 3
  virtual TResult PerformEdit(ParamId id, ParamValue normalized) = 0;  // slot 4
  virtual TResult EndEdit(ParamId id) = 0;                            // slot 5
  virtual TResult RestartComponent(std::int32_t flags) = 0;           // slot 6

 protected:
  ~IComponentHandler() = default;
};

// [main-thread] Optional; queried from the component handler.
class IComponentHandler2 : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);

  virtual TResult SetDirty(TBool state) = 0;            // slot 3, state changed outside parameters
  virtual TResult RequestOpenEditor(FIdString name) = 0;  // slot 4
  virtual TResult StartGroupEdit() = 0;                 // slot 5
  virtual TResult FinishGroupEdit() = 0;                // slot 6

 protected:
  ~IComponentHandler2() = default;
};

}  // namespace vst3_abi
