#pragma once
// Decoding the report logo from its file. [main-thread]

#include <cstddef>
#include <string>

#include "korvelin/report_logo.h"

namespace korvelin {

// Logo files larger than this are refused: a logo is a small picture, and a path may name anything.
constexpr std::size_t kMaxLogoFileBytes = 64u * 1024u * 1024u;

// Decodes the picture at path (every format stb_image reads), scales it to at most 600 pixels wide by nearest
// neighbour and flattens it on white. On false the image is empty.
bool LoadPdfLogo(const std::string& path, PdfLogoImage& image);
// Reads a whole regular file of at most kMaxLogoFileBytes; false (content untouched) otherwise.
bool ReadWholeFile(const std::string& path, std::string& content);

}  // namespace korvelin
