// The CLAP wrapper's state: exactly the plug-in's chunk.
#include "clap_wrapper.h"
#include "fw/formats/ui_context.h"
#include "fw/formats/whole_stream.h"

namespace fw {

using namespace clap_abi;

bool ClapWrapper::SaveState(const OStream& stream) {
  if (stream.write == nullptr) return false;
  const auto write = [&stream](const std::vector<std::uint8_t>& bytes) {
    return WriteWholeStream(
        [&stream](const void* buffer, std::uint64_t size) { return stream.write(&stream, buffer, size); }, bytes);
  };
  ByteChunk chunk;
  {
    UiLock lock(UiMutex());
    if (const std::vector<std::uint8_t>* kept = plugin_->KeptStateToSave()) return write(*kept);
    if (!plugin_->SerializeState(chunk)) return false;
  }
  return write(chunk.Bytes());
}

bool ClapWrapper::LoadState(const IStream& stream) {
  if (stream.read == nullptr) return false;
  std::vector<std::uint8_t> bytes;
  // An empty or failing stream, or one larger than any chunk, is refused before the plug-in sees it.
  const StreamReadResult read = ReadWholeStream(
      [&stream](void* buffer, std::uint64_t size) { return stream.read(&stream, buffer, size); }, bytes);
  if (read != StreamReadResult::kOk || bytes.empty()) return false;
  const ByteChunk chunk(bytes);
  bytes = {};
  UiLock lock(UiMutex());
  return plugin_->UnserializeState(chunk, 0) >= 0;
}

}  // namespace fw
