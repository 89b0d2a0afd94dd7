// The work-log text of a project file: whatever is read must be written so that reading it again gives the same text,
// and read in pieces (as a host's stream hands it over) it must give what it gives read whole.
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
  korvelin::WorkLogTextReader reader;
  const std::size_t step = 1 + (size == 0 ? 0 : data[size / 2] % 64);
  for (std::size_t at = 0; at < size; at += step) reader.Feed(text.substr(at, step));
  korvelin::WorkLog pieces;
  pieces.ReplaceEntries(reader.Finish());
  if (pieces.ToText() != written) std::abort();
  korvelin::WorkLog second;
  second.Parse(written);
  if (second.ToText() != written) std::abort();
  return 0;
}
