// Prints the colours an X window shows in a rectangle, one "RRGGBB" per distinct colour, for the real-host checks.
// Usage: kv_window_pixels WINDOW X Y WIDTH HEIGHT   (WINDOW: decimal or 0x hex id; the display named by DISPLAY)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: kv_window_pixels WINDOW X Y WIDTH HEIGHT\n");
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return 2;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) {
    std::fprintf(stderr, "kv_window_pixels: cannot open the display\n");
    return 1;
  }
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      c,
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                    static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), ~0u),
      nullptr);
  // A 24-bit TrueColor screen sends 32-bit pixels, blue in the lowest byte.
  if (image == nullptr || image->depth != 24 || xcb_get_image_data_length(image) < w * h * 4) {
    std::fprintf(stderr, "kv_window_pixels: the window's pixels cannot be read there\n");
    std::free(image);
    xcb_disconnect(c);
    return 1;
  }
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
  std::set<std::uint32_t> colours;
  for (int i = 0; i < w * h; ++i) colours.insert(pixels[i] & 0xFFFFFFu);
  for (std::uint32_t colour : colours) std::printf("%06X\n", colour);
  std::free(image);
  xcb_disconnect(c);
  return 0;
}
