/*
 * Builds PNG files byte by byte: the signature, an IHDR from the spec, optional PLTE and tRNS, the
 * caller's extra bytes, one IDAT deflated row by row, then IEND. JPEG files go through libjpeg
 * with RGBA input, and both writers save through the platform's UTF-8 file opening.
 */
#include "test_images.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/files.h"

namespace testing_support {

namespace {

void PutU32(std::string& out, std::uint32_t v) {
  // Big-endian, as PNG stores lengths, sizes and CRCs: 0x0102 becomes the bytes 00 00 01 02.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data, not the length.
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  PutU32(out, static_cast<std::uint32_t>(
                  crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// Samples per pixel for each PNG colour type; palette and grey store one each.
int Channels(int colorType) {
  switch (colorType) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

std::string PngChunk(const char* type, const std::string& data) {
  std::string chunk;
  PutChunk(chunk, type, data);
  return chunk;
}

std::string PngBytes(const PngSpec& spec) {
  std::string file("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutU32(header, spec.width);
  PutU32(header, spec.height);
  header += {static_cast<char>(spec.bitDepth), static_cast<char>(spec.colorType), 0, 0, 0};
  PutChunk(file, "IHDR", header);
  if (!spec.palette.empty()) PutChunk(file, "PLTE", spec.palette);
  if (!spec.trns.empty()) PutChunk(file, "tRNS", spec.trns);
  file += spec.extra;

  const auto bitsPerPixel = static_cast<std::size_t>(Channels(spec.colorType) * spec.bitDepth);
  // Rows are whole bytes: RGBA at depth 8 and width 3 is 32 bits a pixel, so (96 + 7) / 8 = 12
  // bytes; grey at depth 1 and width 10 gives 2.
  const std::size_t rowBytes = (static_cast<std::size_t>(spec.width) * bitsPerPixel + 7) / 8;
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, Z_BEST_COMPRESSION), Z_OK);
  std::string idat;
  std::string row;
  std::vector<Bytef> out(1 << 16);
  // Deflate drains into a 64 KiB buffer; a full buffer means more output may wait, so the loop
  // repeats until a call leaves room.
  auto pump = [&](int flush) {
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      idat.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  };
  for (std::uint32_t y = 0; y < spec.height; ++y) {
    row.assign(rowBytes + 1, '\0');  // filter byte 0: none
    if (spec.row) {
      std::string samples;
      spec.row(y, samples);
      // The row stays rowBytes + 1 long: shorter samples leave the rest zero, and longer ones are
      // cut at rowBytes.
      row.replace(1, std::min(samples.size(), rowBytes), samples, 0, rowBytes);
    }
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = static_cast<uInt>(row.size());
    pump(Z_NO_FLUSH);
  }
  // Z_FINISH flushes what deflate still holds and writes the end of the stream.
  pump(Z_FINISH);
  deflateEnd(&z);
  PutChunk(file, "IDAT", idat);
  PutChunk(file, "IEND", "");
  return file;
}

// Files by their UTF-8 paths, as the plug-in opens them (on Windows through the wide API).
bool WriteFile(const std::string& path, const std::string& bytes) {
  platform::UniqueFile file = platform::OpenFileUtf8(path, "wb");
  return file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
         std::fflush(file.get()) == 0;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<Rgba>& pixels) {
  PngSpec spec;
  spec.width = static_cast<std::uint32_t>(w);
  spec.height = static_cast<std::uint32_t>(h);
  // Holding `pixels` by reference is enough because PngBytes calls this before WritePng returns;
  // row y starts at y * w, four bytes a pixel, matching the default 8-bit RGBA spec.
  spec.row = [&](std::uint32_t y, std::string& row) {
    const Rgba* first = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    row.assign(reinterpret_cast<const char*>(first), static_cast<std::size_t>(w) * 4);
  };
  return WriteFile(path, PngBytes(spec));
}

bool WriteJpeg(const std::string& path, int w, int h, const std::vector<Rgba>& pixels, bool progressive) {
  platform::UniqueFile opened = platform::OpenFileUtf8(path, "wb");
  if (opened == nullptr) return false;
  std::FILE* file = opened.get();
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 4);
  // next_scanline counts the rows written, so each pass copies the next row into the buffer
  // libjpeg reads.
  while (info.next_scanline < info.image_height) {
    const Rgba* first = pixels.data() + static_cast<std::size_t>(info.next_scanline) * static_cast<std::size_t>(w);
    std::memcpy(row.data(), first, row.size());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fflush(file) == 0;  // closed by `opened`
}

std::string OverfullHuffmanJpeg() {
  // Start of image, then a DC table whose sixteen code counts add up to 300 (255 + 45), with its 300 symbols.
  std::string file("\xFF\xD8", 2);
  const int codes = 300;
  // The segment length counts itself (2), the class and id byte (1), the sixteen counts and the
  // 300 symbols: 319.
  const int length = 2 + 1 + 16 + codes;
  file += {'\xFF', '\xC4', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF), '\x00'};
  file += std::string(14, '\0');
  file += {'\xFF', '\x2D'};
  for (int i = 0; i < codes; ++i) file.push_back(static_cast<char>(i & 0xFF));
  file += std::string("\xFF\xD9", 2);
  return file;
}

std::string FreshFolder(const std::string& name) {
  // The name is UTF-8: through char8_t, so that Windows does not read it in its code page.
  std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "korvelin-engine-tests" /
                                 std::filesystem::path(std::u8string(name.begin(), name.end()));
  // Removing first empties a folder left by an earlier run under the same name.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::u8string text = folder.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace testing_support
