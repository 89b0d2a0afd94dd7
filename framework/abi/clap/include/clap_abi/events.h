// Events: what travels into and out of process() and params.flush().
//
// Every event starts with EventHeader; `size` is the whole event's size. Lists are owned by the host and valid for
// the call they are passed to only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "clap_abi/id.h"

namespace clap_abi {

struct EventHeader {
  std::uint32_t size;     // bytes of the whole event, header included
  std::uint32_t time;     // sample offset inside the block
  std::uint16_t spaceId;  // kCoreEventSpaceId for the types below
  std::uint16_t type;
  std::uint32_t flags;
};
static_assert(sizeof(EventHeader) == 16);
static_assert(offsetof(EventHeader, time) == 4 && offsetof(EventHeader, spaceId) == 8 &&
              offsetof(EventHeader, type) == 10 && offsetof(EventHeader, flags) == 12);

inline constexpr std::uint16_t kCoreEventSpaceId = 0;

inline constexpr std::uint32_t kEventIsLive = 1u << 0;
inline constexpr std::uint32_t kEventDontRecord = 1u << 1;

// Core event types.
inline constexpr std::uint16_t kEventNoteOn = 0;
inline constexpr std::uint16_t kEventNoteOff = 1;
inline constexpr std::uint16_t kEventNoteChoke = 2;
inline constexpr std::uint16_t kEventNoteEnd = 3;
inline constexpr std::uint16_t kEventNoteExpression = 4;
inline constexpr std::uint16_t kEventParamValue = 5;
inline constexpr std::uint16_t kEventParamMod = 6;
inline constexpr std::uint16_t kEventParamGestureBegin = 7;
inline constexpr std::uint16_t kEventParamGestureEnd = 8;
inline constexpr std::uint16_t kEventTransport = 9;
inline constexpr std::uint16_t kEventMidi = 10;
inline constexpr std::uint16_t kEventMidiSysex = 11;
inline constexpr std::uint16_t kEventMidi2 = 12;

// A new plain (not normalised) parameter value. -1 in noteId / portIndex / channel / key is a wildcard.
struct EventParamValue {
  EventHeader header;
  Id paramId;
  void* cookie;  // ParamInfo::cookie or nullptr
  std::int32_t noteId;
  std::int16_t portIndex;
  std::int16_t channel;
  std::int16_t key;
  double value;
};
static_assert(sizeof(EventParamValue) == 56);
static_assert(offsetof(EventParamValue, paramId) == 16 && offsetof(EventParamValue, cookie) == 24 &&
              offsetof(EventParamValue, noteId) == 32 && offsetof(EventParamValue, portIndex) == 36 &&
              offsetof(EventParamValue, channel) == 38 && offsetof(EventParamValue, key) == 40 &&
              offsetof(EventParamValue, value) == 48);

// A modulation offset; same layout as EventParamValue with `amount` in place of `value`.
struct EventParamMod {
  EventHeader header;
  Id paramId;
  void* cookie;
  std::int32_t noteId;
  std::int16_t portIndex;
  std::int16_t channel;
  std::int16_t key;
  double amount;
};
static_assert(sizeof(EventParamMod) == 56 && offsetof(EventParamMod, amount) == 48);

// Begin / end of a user gesture on a parameter.
struct EventParamGesture {
  EventHeader header;
  Id paramId;
};
static_assert(sizeof(EventParamGesture) == 20 && offsetof(EventParamGesture, paramId) == 16);

// Fixed point time values: value / kBeatTimeFactor beats, value / kSecTimeFactor seconds.
using BeatTime = std::int64_t;
using SecTime = std::int64_t;
inline constexpr std::int64_t kBeatTimeFactor = std::int64_t{1} << 31;
inline constexpr std::int64_t kSecTimeFactor = std::int64_t{1} << 31;

struct EventTransport {
  EventHeader header;
  std::uint32_t flags;
  BeatTime songPosBeats;
  SecTime songPosSeconds;
  double tempo;     // beats per minute
  double tempoInc;  // tempo increment per sample
  BeatTime loopStartBeats;
  BeatTime loopEndBeats;
  SecTime loopStartSeconds;
  SecTime loopEndSeconds;
  BeatTime barStart;
  std::int32_t barNumber;
  std::uint16_t tsigNum;
  std::uint16_t tsigDenom;
};
static_assert(sizeof(EventTransport) == 104);
static_assert(offsetof(EventTransport, flags) == 16 && offsetof(EventTransport, songPosBeats) == 24 &&
              offsetof(EventTransport, songPosSeconds) == 32 && offsetof(EventTransport, tempo) == 40 &&
              offsetof(EventTransport, tempoInc) == 48 && offsetof(EventTransport, loopStartBeats) == 56 &&
              offsetof(EventTransport, loopEndBeats) == 64 && offsetof(EventTransport, loopStartSeconds) == 72 &&
              offsetof(EventTransport, loopEndSeconds) == 80 && offsetof(EventTransport, barStart) == 88 &&
              offsetof(EventTransport, barNumber) == 96 && offsetof(EventTransport, tsigNum) == 100 &&
              offsetof(EventTransport, tsigDenom) == 102);

// Read-only list handed to the plug-in, sorted by time.
struct InputEvents {
  void* ctx;  // owned by the host
  std::uint32_t (*size)(const InputEvents* list);
  const EventHeader* (*get)(const InputEvents* list, std::uint32_t index);
};
static_assert(sizeof(InputEvents) == 24 && offsetof(InputEvents, size) == 8 && offsetof(InputEvents, get) == 16);

// The plug-in pushes its own events here, in time order. The host copies the event; false means it was dropped.
struct OutputEvents {
  void* ctx;
  bool (*tryPush)(const OutputEvents* list, const EventHeader* event);
};
static_assert(sizeof(OutputEvents) == 16 && offsetof(OutputEvents, tryPush) == 8);

}  // namespace clap_abi
