// The X authority file read without libXau, and the connection made with its cookie.
#include "platform/x11_authority.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "x11_connection.h"

namespace platform {
namespace {

// An authority file is a few entries; anything larger is not one.
constexpr std::size_t kLargestAuthorityFile = 1 << 20;

// Reads the authority file's big-endian 16-bit numbers and length-prefixed fields in order; a read
// that lacks bytes fails without moving past the end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool Number(std::uint16_t& out) {
    // at_ never passes the end, so the subtraction cannot wrap.
    if (bytes_.size() - at_ < 2) return false;
    // High byte first: the bytes 0x01 0x02 give 258.
    out = static_cast<std::uint16_t>((static_cast<unsigned char>(bytes_[at_]) << 8) |
                                     static_cast<unsigned char>(bytes_[at_ + 1]));
    at_ += 2;
    return true;
  }
  bool Field(std::string& out) {
    std::uint16_t length = 0;
    // A failed length read leaves at_ two bytes on, but parsing then stops anyway.
    if (!Number(length) || bytes_.size() - at_ < length) return false;
    out.assign(bytes_.substr(at_, length));
    at_ += length;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

std::string HostName() {
  char name[256] = {};
  // One byte is held back so a name cut at the buffer's end still ends in the array's zero.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string ReadAuthorityFile() {
  const std::string path = X11AuthorityPath();
  if (path.empty()) return {};
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::string bytes;
  bytes.reserve(4096);
  char buffer[4096];
  // The last, partial chunk fails the read but still counts in gcount, so it is appended too.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    // An oversized file yields no bytes and so no entries.
    if (bytes.size() > kLargestAuthorityFile) return {};
  }
  return bytes;
}

// The addresses the server may see the connection come from, as libxcb describes them to libXau: a Unix socket or
// the IPv4 loopback address is the machine itself (family local, by host name), any other address itself.
std::vector<X11Peer> PeersOf(const std::string& host) {
  const std::string self = HostName();
  if (host.empty() || host == "unix" || host.front() == '/') return {{kX11FamilyLocal, self}};
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // A host that does not resolve gives no peers; only wild-family entries can match then.
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return {};
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, &freeaddrinfo);
  std::vector<X11Peer> peers;
  auto v4 = [&](const unsigned char* bytes) {
    const bool loopback = bytes[0] == 127 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 1;
    peers.push_back(loopback ? X11Peer{kX11FamilyLocal, self}
                             : X11Peer{kX11FamilyInternet, std::string(reinterpret_cast<const char*>(bytes), 4)});
  };
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    if (a->ai_family == AF_INET) {
      v4(reinterpret_cast<const unsigned char*>(&reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr));
    } else if (a->ai_family == AF_INET6) {
      const in6_addr& address = reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr;
      // An IPv4-mapped IPv6 address is matched as the IPv4 address in its last four bytes.
      if (IN6_IS_ADDR_V4MAPPED(&address)) {
        v4(address.s6_addr + 12);
      } else {
        peers.push_back({kX11FamilyInternet6, std::string(reinterpret_cast<const char*>(address.s6_addr), 16)});
      }
    }
  }
  return peers;
}

}  // namespace

// Each entry is family, address, number, name and data in that order; a truncated entry ends
// parsing, and the entries before it are kept.
std::vector<X11AuthorityEntry> ParseX11Authority(std::string_view bytes) {
  std::vector<X11AuthorityEntry> entries;
  Reader reader(bytes);
  while (!reader.AtEnd()) {
    X11AuthorityEntry e;
    if (!reader.Number(e.family) || !reader.Field(e.address) || !reader.Field(e.number) || !reader.Field(e.name) ||
        !reader.Field(e.data)) {
      break;
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

// Returns the first fitting entry in file order: an empty display number fits any display, the
// wild family any address, and with no peers only wild entries fit.
std::optional<X11AuthorityEntry> FindX11Cookie(const std::vector<X11AuthorityEntry>& entries,
                                               const std::vector<X11Peer>& peers, std::string_view number) {
  for (const X11AuthorityEntry& e : entries) {
    if (e.name != kX11MitCookie) continue;
    if (!e.number.empty() && e.number != number) continue;
    bool addressMatches = e.family == kX11FamilyWild;
    for (const X11Peer& peer : peers) {
      addressMatches = addressMatches || (e.family == peer.family && e.address == peer.address);
    }
    if (addressMatches) return e;
  }
  return std::nullopt;
}

std::string X11AuthorityPath() {
  // A set XAUTHORITY wins over HOME; with neither, no file is read and no cookie found.
  if (const char* file = std::getenv("XAUTHORITY"); file != nullptr && *file != '\0') return file;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::string(home) + "/.Xauthority";
  return {};
}

xcb_connection_t* ConnectX11(const std::string& display) {
  char* host = nullptr;
  int number = 0;
  int screen = 0;
  std::optional<X11AuthorityEntry> cookie;
  // A nonzero return means the display parsed; host is then allocated by libxcb and freed here. A
  // display that does not parse gets no cookie.
  if (xcb_parse_display(display.c_str(), &host, &number, &screen) != 0) {
    const std::string hostName = host != nullptr ? host : "";
    std::free(host);
    // The display ":1" gives number 1, matched against entries whose number field is "1".
    cookie = FindX11Cookie(ParseX11Authority(ReadAuthorityFile()), PeersOf(hostName), std::to_string(number));
  }
  // With an authority given, libxcb asks libXau for none; without a cookie the server decides by its own rules.
  xcb_auth_info_t auth{};
  // auth points into cookie's strings, which outlive the connect below.
  if (cookie) {
    auth.namelen = static_cast<int>(cookie->name.size());
    auth.name = cookie->name.data();
    auth.datalen = static_cast<int>(cookie->data.size());
    auth.data = cookie->data.data();
  }
  return xcb_connect_to_display_with_auth_info(display.c_str(), &auth, &screen);
}

}  // namespace platform
