// The VST3 wrapper's state: the plug-in's chunk, then the wrapper's own data (the bypass value as an int32).
#include <cstring>
#include <limits>

#include "fw/formats/ui_context.h"
#include "fw/formats/whole_stream.h"
#include "vst3_plugin.h"

namespace fw {

using namespace vst3_abi;

namespace {

StreamReadResult ReadAll(IBStream* stream, std::vector<std::uint8_t>& bytes) {
  return ReadWholeStream(
      [stream](void* buffer, std::uint64_t size) -> std::int64_t {
        std::int32_t got = 0;
        const auto ask =
            static_cast<std::int32_t>(std::min<std::uint64_t>(size, std::numeric_limits<std::int32_t>::max()));
        // Past the end hosts answer kResultOk with 0 bytes, some a failure: either way the stream has ended.
        if (stream->Read(buffer, ask, &got) != kResultOk) return got > 0 ? got : 0;
        return got;
      },
      bytes);
}

bool WriteAll(IBStream* stream, const std::vector<std::uint8_t>& bytes) {
  return WriteWholeStream(
      [stream](const void* buffer, std::uint64_t size) -> std::int64_t {
        std::int32_t wrote = 0;
        const auto ask =
            static_cast<std::int32_t>(std::min<std::uint64_t>(size, std::numeric_limits<std::int32_t>::max()));
        // The interface takes a non-const buffer but only reads it.
        void* data = const_cast<void*>(buffer);
        if (stream->Write(data, ask, &wrote) != kResultOk) return -1;
        return wrote;
      },
      bytes);
}

}  // namespace

TResult Vst3Plugin::GetState(IBStream* stream) {
  if (stream == nullptr) return kInvalidArgument;
  ByteChunk chunk;
  {
    UiLock lock(UiMutex());
    // A kept state is the whole state as it came, the wrapper's data of its own included.
    if (const std::vector<std::uint8_t>* kept = plugin_->KeptStateToSave()) {
      return WriteAll(stream, *kept) ? kResultOk : kResultFalse;
    }
    if (!plugin_->SerializeState(chunk)) return kResultFalse;
  }
  chunk.PutInt32(bypass_.load(std::memory_order_relaxed) >= 0.5 ? 1 : 0);
  return WriteAll(stream, chunk.Bytes()) ? kResultOk : kResultFalse;
}

TResult Vst3Plugin::SetState(IBStream* stream) {
  if (stream == nullptr) return kInvalidArgument;
  std::vector<std::uint8_t> bytes;
  // An empty or unreadable stream, or one larger than any chunk, is refused before the plug-in sees it.
  if (ReadAll(stream, bytes) != StreamReadResult::kOk || bytes.empty()) return kResultFalse;
  const ByteChunk chunk(bytes);
  bytes = {};
  int pos = -1;
  {
    UiLock lock(UiMutex());
    pos = plugin_->UnserializeState(chunk, 0);
  }
  if (pos < 0) return kResultFalse;
  // The wrapper's data follows the chunk; a state without it is not bypassed, as it would be in a fresh instance.
  std::int32_t bypass = 0;
  chunk.GetInt32(bypass, pos);
  bypass_.store(bypass != 0 ? 1.0 : 0.0, std::memory_order_relaxed);
  return kResultOk;
}

TResult Vst3Plugin::SetComponentState(IBStream* stream) {
  // One object is component and controller: the component has already taken this chunk, and the controller reads
  // the same parameter values, so there is nothing left to follow.
  return stream != nullptr ? kResultOk : kInvalidArgument;
}

}  // namespace fw
