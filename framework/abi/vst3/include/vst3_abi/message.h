// Messages between a separate processor and controller, connected by the host through IConnectionPoint.
#pragma once

#include <cstdint>

#include "vst3_abi/funknown.h"

namespace vst3_abi {

using AttrId = const char*;

// [main-thread] Host-owned key / value list; string and binary results stay owned by the list.
class IAttributeList : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);

  virtual TResult SetInt(AttrId id, std::int64_t value) = 0;                         // slot 3
  virtual TResult GetInt(AttrId id, std::int64_t& value) = 0;                        // slot 4
  virtual TResult SetFloat(AttrId id, double value) = 0;                             // slot 5
  virtual TResult GetFloat(AttrId id, double& value) = 0;                            // slot 6
  virtual TResult SetString(AttrId id, const TChar* string) = 0;                     // slot 7
  virtual TResult GetString(AttrId id, TChar* string, std::uint32_t sizeInBytes) = 0;  // slot 8
  virtual TResult SetBinary(AttrId id, const void* data, std::uint32_t sizeInBytes) = 0;  // slot 9
  virtual TResult GetBinary(AttrId id, const void*& data, std::uint32_t& sizeInBytes) = 0;  // slot 10

 protected:
  ~IAttributeList() = default;
};

// [main-thread]
class IMessage : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);

  virtual FIdString GetMessageId() = 0;               // slot 3
  virtual void SetMessageId(FIdString id) = 0;         // slot 4
  virtual IAttributeList* GetAttributes() = 0;         // slot 5

 protected:
  ~IMessage() = default;
};

// [main-thread]
class IConnectionPoint : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);

  virtual TResult Connect(IConnectionPoint* other) = 0;     // slot 3
  virtual TResult Disconnect(IConnectionPoint* other) = 0;  // slot 4
  virtual TResult Notify(IMessage* message) = 0;            // slot 5

 protected:
  ~IConnectionPoint() = default;
};

}  // namespace vst3_abi
