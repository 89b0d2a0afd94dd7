// Parameter changes handed to (and from) process(): one queue of (sample offset, normalised value) points per
// changed parameter. Implemented by the host; valid for one process() call.
#pragma once

#include <cstdint>

#include "vst3_abi/funknown.h"

namespace vst3_abi {

// [audio-thread]
class IParamValueQueue : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

  virtual ParamId GetParameterId() = 0;         // slot 3
  virtual std::int32_t GetPointCount() = 0;     // slot 4, may be 0
  // slot 5. kResultFalse for a bad index.
  virtual TResult GetPoint(std::int32_t index, std::int32_t& sampleOffset, ParamValue& value) = 0;
  virtual TResult AddPoint(std::int32_t sampleOffset, ParamValue value, std::int32_t& index) = 0;  // slot 6

 protected:
  ~IParamValueQueue() = default;
};

// [audio-thread]
class IParameterChanges : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

  virtual std::int32_t GetParameterCount() = 0;                                  // slot 3
  virtual IParamValueQueue* GetParameterData(std::int32_t index) = 0;            // slot 4
  virtual IParamValueQueue* AddParameterData(const ParamId& id, std::int32_t& index) = 0;  // slot 5

 protected:
  ~IParameterChanges() = default;
};

}  // namespace vst3_abi
