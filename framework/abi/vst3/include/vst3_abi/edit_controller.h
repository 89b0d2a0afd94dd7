// The edit controller: parameters, their texts and values, the controller's own state, the editor view.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vst3_abi/bstream.h"
#include "vst3_abi/component_handler.h"
#include "vst3_abi/plugin_base.h"

namespace vst3_abi {

class IPlugView;

// ParameterInfo::flags
inline constexpr std::int32_t kParamNoFlags = 0;
inline constexpr std::int32_t kParamCanAutomate = 1 << 0;
inline constexpr std::int32_t kParamIsReadOnly = 1 << 1;
inline constexpr std::int32_t kParamIsWrapAround = 1 << 2;
inline constexpr std::int32_t kParamIsList = 1 << 3;
inline constexpr std::int32_t kParamIsHidden = 1 << 4;
inline constexpr std::int32_t kParamIsProgramChange = 1 << 15;
inline constexpr std::int32_t kParamIsBypass = 1 << 16;

inline constexpr ParamId kNoParamId = 0xFFFFFFFFu;
inline constexpr ParamId kMaxParamId = 0x7FFFFFFFu;
inline constexpr UnitId kRootUnitId = 0;

inline constexpr const char* kEditorViewType = "editor";

struct ParameterInfo {
  ParamId id;
  String128 title;  // never empty
  String128 shortTitle;
  String128 units;
  std::int32_t stepCount;  // 0 continuous, n: n + 1 discrete values
  ParamValue defaultNormalizedValue;
  UnitId unitId;  // kRootUnitId without unit information
  std::int32_t flags;
};
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8);
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260 &&
              offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772 &&
              offsetof(ParameterInfo, defaultNormalizedValue) == 776 && offsetof(ParameterInfo, unitId) == 784 &&
              offsetof(ParameterInfo, flags) == 788);

// [main-thread]
//
// Slots 5 to 7 carry the same names in the standard as IComponent's SetState / GetState. The names here differ on
// purpose so that one class implementing both interfaces can give each slot its own body.
class IEditController : public IPluginBase {
 public:
  static constexpr Uid kIid = MakeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

  // slot 5. The component's chunk (what IComponent::GetState wrote), for the controller to follow.
  virtual TResult SetComponentState(IBStream* state) = 0;
  virtual TResult SetControllerState(IBStream* state) = 0;  // slot 6, may be an empty stream
  virtual TResult GetControllerState(IBStream* state) = 0;  // slot 7
  virtual std::int32_t GetParameterCount() = 0;             // slot 8
  virtual TResult GetParameterInfo(std::int32_t index, ParameterInfo& info) = 0;  // slot 9
  virtual TResult GetParamStringByValue(ParamId id, ParamValue normalized, TChar* string128) = 0;  // slot 10
  virtual TResult GetParamValueByString(ParamId id, TChar* string, ParamValue& normalized) = 0;    // slot 11
  virtual ParamValue NormalizedParamToPlain(ParamId id, ParamValue normalized) = 0;                // slot 12
  virtual ParamValue PlainParamToNormalized(ParamId id, ParamValue plain) = 0;                     // slot 13
  virtual ParamValue GetParamNormalized(ParamId id) = 0;                                           // slot 14
  // slot 15. The host sets a value; the plug-in must not answer with PerformEdit.
  virtual TResult SetParamNormalized(ParamId id, ParamValue value) = 0;
  virtual TResult SetComponentHandler(IComponentHandler* handler) = 0;  // slot 16, may be nullptr
  // slot 17. For kEditorViewType a new view with one reference owned by the caller, else nullptr.
  virtual IPlugView* CreateView(FIdString name) = 0;

 protected:
  ~IEditController() = default;
};
static_assert(sizeof(IEditController) == sizeof(void*));

// [main-thread] Optional.
class IEditController2 : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);

  virtual TResult SetKnobMode(std::int32_t mode) = 0;  // slot 3
  virtual TResult OpenHelp(TBool onlyCheck) = 0;       // slot 4
  virtual TResult OpenAboutBox(TBool onlyCheck) = 0;   // slot 5

 protected:
  ~IEditController2() = default;
};

}  // namespace vst3_abi
