// Writes captured window pixels as a PNG file.
#pragma once

#include <cstdint>
#include <string>

namespace kvhost {

// `pixels`: width x height 0x00RRGGBB words, row by row. False with the reason when the file cannot be written.
bool WriteRgbPng(const std::uint32_t* pixels, int width, int height, const std::string& path, std::string* error);

}  // namespace kvhost
