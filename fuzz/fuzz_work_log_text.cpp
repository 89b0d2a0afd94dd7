// The work-log text of a project file: whatever is read must be written so that reading it again gives the same text.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_services.h"
#include "korvelin/work_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  korvelin::WorkLog first;
  first.Parse(text);
  const std::string written = first.ToText();
  korvelin::WorkLog second;
  second.Parse(written);
  if (second.ToText() != written) std::abort();
  return 0;
}
