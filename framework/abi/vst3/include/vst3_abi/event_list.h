// Note and other events handed to process(). Declared so that a plug-in or host without event buses can skip them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vst3_abi/funknown.h"

namespace vst3_abi {

struct Event {
  std::int32_t busIndex;
  std::int32_t sampleOffset;
  double ppqPosition;
  std::uint16_t flags;
  std::uint16_t type;  // 0 note-on, 1 note-off, 2 data, ... (payload not interpreted here)
  alignas(8) unsigned char payload[24];
};
static_assert(sizeof(Event) == 48 && alignof(Event) == 8);
static_assert(offsetof(Event, sampleOffset) == 4 && offsetof(Event, ppqPosition) == 8 && offsetof(Event, flags) == 16 &&
              offsetof(Event, type) == 18 && offsetof(Event, payload) == 24);

// [audio-thread]
class IEventList : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);

  virtual std::int32_t GetEventCount() = 0;                    // slot 3
  virtual TResult GetEvent(std::int32_t index, Event& e) = 0;  // slot 4
  virtual TResult AddEvent(Event& e) = 0;                      // slot 5

 protected:
  ~IEventList() = default;
};

}  // namespace vst3_abi
