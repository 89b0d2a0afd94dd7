// PNG through libpng. libpng reports errors by longjmp: every jump lands in a function whose frame holds nothing
// with a destructor, and the C++ objects (the pixels, the libpng structures' owner) live in the caller's frame.
#include <png.h>

#include <cstring>
#include <memory>

#include "logo_decoders.h"

namespace korvelin {

namespace {

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->pos) png_error(png, "truncated");
  std::memcpy(out, reader->data + reader->pos, count);
  reader->pos += count;
}

// Errors jump back to the reading function; nothing is printed.
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

// A logo needs the pixels and their transparency (tRNS) only. libpng reads the other ancillary chunks whole into
// memory as long as their header claims, and inflates the compressed ones (profiles, texts) to any size, so a small
// file could ask for gigabytes; treated as unknown chunks they are skipped unread.
void SkipAncillaryChunks(png_structp png) {
  static constexpr png_byte kSkipped[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0"
                                         "sPLT\0sRGB\0tEXt\0tIME\0zTXt";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, static_cast<int>(sizeof kSkipped / 5));
}

// The structures, freed however reading ends.
struct PngReadStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReadStructs() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

// Reads the chunks before the pixels: the dimensions. False on a damaged file.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  return true;
}

// Asks for 8-bit RGBA rows whatever the file holds; this sizes libpng's row buffers.
bool PrepareRgbaRows(png_structp png, png_infop info, png_uint_32 width) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_expand(png);  // palette to RGB, gray below 8 bits to 8, tRNS to alpha
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<png_size_t>(width) * 4;
}

bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

}  // namespace

bool IsPng(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool DecodePng(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, RgbaPicture& picture) {
  PngReadStructs structs;
  structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
  if (structs.png == nullptr) return false;
  structs.info = png_create_info_struct(structs.png);
  if (structs.info == nullptr) return false;
  MemoryReader reader{bytes.data(), bytes.size(), 0};
  png_set_read_fn(structs.png, &reader, ReadFromMemory);
  // The dimensions decide; libpng's own limit of a million pixels per side would refuse a 16-megapixel strip.
  png_set_user_limits(structs.png, 0x7fffffffu, 0x7fffffffu);
  SkipAncillaryChunks(structs.png);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  if (!ReadHeader(structs.png, structs.info, &width, &height)) return false;
  if (width == 0 || height == 0 || std::int64_t{width} * height > maxPixels) return false;
  if (!PrepareRgbaRows(structs.png, structs.info, width)) return false;

  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height * 4), 0);
  std::vector<png_bytep> rows(height);
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = picture.pixels.data() + y * width * 4;
  return ReadRows(structs.png, rows.data());
}

}  // namespace korvelin
