#pragma once
// Decoding the report logo from its file. [main-thread]

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "korvelin/report_logo.h"

namespace korvelin {

// Logo files larger than this are refused: a logo is a small picture, and a path may name anything.
constexpr std::size_t kMaxLogoFileBytes = 64u * 1024u * 1024u;
// So are pictures of more than 16 megapixels (4096 x 4096), from their header and before decoding: decoded, every
// pixel costs four bytes.
constexpr std::int64_t kMaxLogoPixels = 4096 * 4096;

// Decodes the picture at path (PNG or JPEG), scales it to at most 600 pixels wide by nearest neighbour and flattens
// it on white. On false (no such file, another format, a damaged or too large picture) the image is empty.
bool LoadPdfLogo(const std::string& path, PdfLogoImage& image);
// The same from the file's bytes.
bool DecodePdfLogo(std::string_view fileBytes, PdfLogoImage& image);
// Reads a whole regular file of at most kMaxLogoFileBytes; false (content untouched) otherwise.
bool ReadWholeFile(const std::string& path, std::string& content);

}  // namespace korvelin
