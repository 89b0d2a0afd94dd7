// The plug-in state of a project file. Any bytes are refused or applied without reading outside the chunk; the state
// then saved is read back whole and saves to the same bytes again.
#include <cstdlib>
#include <span>

#include "fuzz_services.h"
#include "fw/byte_chunk.h"
#include "korvelin/korvelin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzServices::InstallOnce();
  const fw::ByteChunk input(std::span<const std::uint8_t>(data, size));
  korvelin::Korvelin restored(fw::InstanceInfo{});
  const int end = restored.UnserializeState(input, 0);
  if (end < -1 || end > input.Size()) std::abort();

  fw::ByteChunk saved;
  if (!restored.SerializeState(saved)) std::abort();
  korvelin::Korvelin again(fw::InstanceInfo{});
  if (again.UnserializeState(saved, 0) != saved.Size()) std::abort();
  fw::ByteChunk savedAgain;
  if (!again.SerializeState(savedAgain)) std::abort();
  if (savedAgain.Bytes() != saved.Bytes()) std::abort();
  return 0;
}
