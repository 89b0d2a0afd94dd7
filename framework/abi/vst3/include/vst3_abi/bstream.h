// Host byte streams for state. Reading past the end is not an error: fewer (or 0) bytes come back with kResultOk.
#pragma once

#include <cstdint>

#include "vst3_abi/funknown.h"

namespace vst3_abi {

inline constexpr std::int32_t kSeekSet = 0;
inline constexpr std::int32_t kSeekCur = 1;
inline constexpr std::int32_t kSeekEnd = 2;

// [main-thread] One cursor for reading and writing. The stream may hold data of others before the caller's part:
// never seek to 0, read and write from the current position.
class IBStream : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

  // slot 3. `numBytesRead` may be nullptr.
  virtual TResult Read(void* buffer, std::int32_t numBytes, std::int32_t* numBytesRead) = 0;
  // slot 4. `numBytesWritten` may be nullptr.
  virtual TResult Write(void* buffer, std::int32_t numBytes, std::int32_t* numBytesWritten) = 0;
  // slot 5. `mode` is kSeekSet / kSeekCur / kSeekEnd; `result` may be nullptr.
  virtual TResult Seek(std::int64_t pos, std::int32_t mode, std::int64_t* result) = 0;
  virtual TResult Tell(std::int64_t* pos) = 0;  // slot 6

 protected:
  ~IBStream() = default;
};
static_assert(sizeof(IBStream) == sizeof(void*));

// Optional on the same object. Its size may be that of a larger container than the caller's part.
class ISizeableStream : public FUnknown {
 public:
  static constexpr Uid kIid = MakeUid(0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F);

  virtual TResult GetStreamSize(std::int64_t& size) = 0;  // slot 3
  virtual TResult SetStreamSize(std::int64_t size) = 0;   // slot 4

 protected:
  ~ISizeableStream() = default;
};

}  // namespace vst3_abi
