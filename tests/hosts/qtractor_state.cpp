// Writes the state qtractor saved in a session file for a CLAP plug-in, as the plug-in wrote it: the base64 text of
// <config key="state"> in the plug-in's <plugin> element, unpacked as qtractor packs it (Qt's qCompress: the size,
// 4 bytes big-endian, then a zlib stream). For the real-host checks; kv_state_report reads the result.
// Usage: kv_qtractor_state SESSION.qtr PLUGIN.clap OUT
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::optional<std::string> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The text between `open` and `close` after `from` and before `end`; nothing when it is not there.
std::optional<std::string> Between(const std::string& text, const std::string& open, const std::string& close,
                                   std::size_t from, std::size_t end) {
  const std::size_t start = text.find(open, from);
  if (start == std::string::npos || start >= end) return std::nullopt;
  const std::size_t stop = text.find(close, start + open.size());
  if (stop == std::string::npos || stop > end) return std::nullopt;
  return text.substr(start + open.size(), stop - start - open.size());
}

std::vector<std::uint8_t> Base64(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> out;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const std::size_t value = alphabet.find(c);
    if (value == std::string::npos) continue;  // line breaks, blanks and the padding
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFF));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: kv_qtractor_state SESSION.qtr PLUGIN.clap OUT\n", stderr);
    return 2;
  }
  const std::optional<std::string> session = ReadFile(argv[1]);
  if (!session) {
    std::fprintf(stderr, "kv_qtractor_state: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::size_t plugin = session->find("<filename>" + std::string(argv[2]) + "</filename>");
  const std::size_t end = plugin != std::string::npos ? session->find("</plugin>", plugin) : std::string::npos;
  const std::optional<std::string> text =
      end != std::string::npos ? Between(*session, "<config key=\"state\">", "</config>", plugin, end) : std::nullopt;
  if (!text) {
    std::fprintf(stderr, "kv_qtractor_state: no saved state of %s in %s\n", argv[2], argv[1]);
    return 1;
  }
  const std::vector<std::uint8_t> packed = Base64(*text);
  if (packed.size() < 4) {
    std::fputs("kv_qtractor_state: the saved state is too short\n", stderr);
    return 1;
  }
  uLongf size = (static_cast<uLongf>(packed[0]) << 24) | (static_cast<uLongf>(packed[1]) << 16) |
                (static_cast<uLongf>(packed[2]) << 8) | packed[3];
  if (size > (64u << 20)) {
    std::fputs("kv_qtractor_state: the saved state claims more than 64 MiB\n", stderr);
    return 1;
  }
  std::vector<std::uint8_t> state(size);
  if (uncompress(state.data(), &size, packed.data() + 4, static_cast<uLong>(packed.size() - 4)) != Z_OK) {
    std::fputs("kv_qtractor_state: the saved state does not unpack\n", stderr);
    return 1;
  }
  state.resize(size);
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size()));
  return out ? 0 : 1;
}
