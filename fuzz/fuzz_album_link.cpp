// The album link block of a project file: what is read must be written so that reading it again gives the same block.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_services.h"
#include "korvelin/album.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzServices::InstallOnce();  // a block without an identifier draws a new one
  std::string_view text(reinterpret_cast<const char*>(data), size);
  korvelin::AlbumLink first;
  first.Parse(text);
  const std::string written = first.ToText();
  korvelin::AlbumLink second;
  second.Parse(written);
  if (second.ToText() != written) std::abort();
  return 0;
}
