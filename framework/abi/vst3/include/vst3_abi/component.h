// The processing component: buses, activation and the component's state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vst3_abi/bstream.h"
#include "vst3_abi/plugin_base.h"

namespace vst3_abi {

inline constexpr MediaType kAudio = 0;
inline constexpr MediaType kEvent = 1;
inline constexpr BusDirection kInput = 0;
inline constexpr BusDirection kOutput = 1;
inline constexpr BusType kMain = 0;
inline constexpr BusType kAux = 1;
inline constexpr std::uint32_t kBusDefaultActive = 1u << 0;
inline constexpr std::uint32_t kBusIsControlVoltage = 1u << 1;
inline constexpr IoMode kIoSimple = 0;
inline constexpr IoMode kIoAdvanced = 1;
inline constexpr IoMode kIoOfflineProcessing = 2;

struct BusInfo {
  MediaType mediaType;
  BusDirection direction;
  std::int32_t channelCount;  // the bit count of the bus's speaker arrangement
  String128 name;             // never empty
  BusType busType;
  std::uint32_t flags;
};
static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4);
static_assert(offsetof(BusInfo, direction) == 4 && offsetof(BusInfo, channelCount) == 8 &&
              offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268 && offsetof(BusInfo, flags) == 272);

struct RoutingInfo {
  MediaType mediaType;
  std::int32_t busIndex;
  std::int32_t channel;  // -1: all channels
};
static_assert(sizeof(RoutingInfo) == 12 && offsetof(RoutingInfo, busIndex) == 4 && offsetof(RoutingInfo, channel) == 8);

// [main-thread]
class IComponent : public IPluginBase {
 public:
  static constexpr Uid kIid = MakeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

  // slot 5. A separate controller's class id; a component that is its own controller zeroes `classId` and returns
  // a non-zero result.
  virtual TResult GetControllerClassId(char* classId) = 0;
  virtual TResult SetIoMode(IoMode mode) = 0;                                     // slot 6
  virtual std::int32_t GetBusCount(MediaType type, BusDirection dir) = 0;          // slot 7
  virtual TResult GetBusInfo(MediaType type, BusDirection dir, std::int32_t index, BusInfo& bus) = 0;  // slot 8
  virtual TResult GetRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;  // slot 9
  virtual TResult ActivateBus(MediaType type, BusDirection dir, std::int32_t index, TBool state) = 0;  // slot 10
  virtual TResult SetActive(TBool state) = 0;                                     // slot 11
  // slot 12. May run while the audio thread processes.
  virtual TResult SetState(IBStream* state) = 0;
  // slot 13. May run while the audio thread processes.
  virtual TResult GetState(IBStream* state) = 0;

 protected:
  ~IComponent() = default;
};
static_assert(sizeof(IComponent) == sizeof(void*));

}  // namespace vst3_abi
