// The CLAP wrapper's state: exactly the plug-in's chunk, written to and read from the host's stream as it goes.
#include "clap_wrapper.h"
#include "fw/formats/ui_context.h"
#include "fw/state_reader.h"
#include "fw/state_writer.h"

namespace fw {

using namespace clap_abi;

bool ClapWrapper::SaveState(const OStream& stream) {
  if (stream.write == nullptr) return false;
  StateWriter out([&stream](const void* buffer, std::uint64_t size) { return stream.write(&stream, buffer, size); });
  UiLock lock(UiMutex());
  if (const std::vector<std::uint8_t>* kept = plugin_->KeptStateToSave()) {
    out.PutBytes(*kept);
  } else if (!plugin_->SerializeState(out)) {
    return false;
  }
  return out.Finish();
}

bool ClapWrapper::LoadState(const IStream& stream) {
  if (stream.read == nullptr) return false;
  // An empty or failing stream, or one larger than any chunk, is refused and changes nothing.
  StateReader in([&stream](void* buffer, std::uint64_t size) { return stream.read(&stream, buffer, size); });
  UiLock lock(UiMutex());
  return plugin_->UnserializeState(in) >= 0;
}

}  // namespace fw
