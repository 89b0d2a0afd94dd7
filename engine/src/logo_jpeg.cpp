// JPEG through libjpeg-turbo. Its default error handler ends the process; ours jumps back with longjmp instead, into
// functions whose frames hold nothing with a destructor, while the C++ objects live in the caller's frame.
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <vector>

#include <jpeglib.h>

#include "logo_decoders.h"

namespace korvelin {

namespace {

// A progressive file may repeat its scans without end; real pictures have a few dozen at most.
constexpr int kMaxScans = 500;

struct JumpingErrors {
  jpeg_error_mgr manager;  // first, so that the library's pointer to it is a pointer to the whole
  std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1);
}
void PrintNothing(j_common_ptr) {}

void LimitScans(j_common_ptr info) {
  if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
    JumpOnError(info);
  }
}

// The decompressor, freed however reading ends.
struct JpegReader {
  jpeg_decompress_struct info{};
  JumpingErrors errors{};
  jpeg_progress_mgr progress{};
  bool created = false;
  ~JpegReader() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

bool Create(JpegReader* reader, const std::uint8_t* data, std::size_t size) {
  reader->info.err = jpeg_std_error(&reader->errors.manager);
  reader->errors.manager.error_exit = JumpOnError;
  reader->errors.manager.output_message = PrintNothing;
  if (setjmp(reader->errors.jump)) return false;
  jpeg_create_decompress(&reader->info);
  reader->created = true;
  reader->progress.progress_monitor = LimitScans;
  reader->info.progress = &reader->progress;
  jpeg_mem_src(&reader->info, data, static_cast<unsigned long>(size));
  return jpeg_read_header(&reader->info, TRUE) == JPEG_HEADER_OK;
}

// Starts decompression into 8-bit RGBA. CMYK files, which cannot be converted so, are refused here.
bool Start(JpegReader* reader) {
  if (setjmp(reader->errors.jump)) return false;
  reader->info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&reader->info);
  return reader->info.output_components == 4;
}

bool ReadRows(JpegReader* reader, std::uint8_t* pixels) {
  if (setjmp(reader->errors.jump)) return false;
  const JDIMENSION stride = reader->info.output_width * 4;
  while (reader->info.output_scanline < reader->info.output_height) {
    JSAMPROW row = pixels + static_cast<std::size_t>(reader->info.output_scanline) * stride;
    if (jpeg_read_scanlines(&reader->info, &row, 1) != 1) return false;
  }
  return true;
}

}  // namespace

bool IsJpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool DecodeJpeg(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, RgbaPicture& picture) {
  JpegReader reader;
  if (!Create(&reader, bytes.data(), bytes.size())) return false;
  const std::int64_t width = reader.info.image_width;
  const std::int64_t height = reader.info.image_height;
  if (width == 0 || height == 0 || width * height > maxPixels) return false;
  if (!Start(&reader)) return false;
  if (reader.info.output_width != width || reader.info.output_height != height) return false;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<std::size_t>(width * height * 4), 0);
  return ReadRows(&reader, picture.pixels.data());
}

}  // namespace korvelin
