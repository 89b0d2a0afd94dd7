// The report logo's file, named by a project file: any bytes are decoded into a logo of at most 600 pixels a row,
// or refused with an empty image.
#include <cstdlib>
#include <string_view>

#include "fuzz_services.h"
#include "korvelin/report_logo_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvelin::PdfLogoImage image;
  const bool decoded = korvelin::DecodePdfLogo(std::string_view(reinterpret_cast<const char*>(data), size), image);
  if (!decoded) {
    if (image.width != 0 || image.height != 0 || !image.pixels.empty()) std::abort();
    return 0;
  }
  if (image.width < 1 || image.width > 600 || image.height < 1) std::abort();
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3) {
    std::abort();
  }
  return 0;
}
