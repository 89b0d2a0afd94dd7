#pragma once
// The X authority of a display, read by the plug-in itself. libxcb's own connect asks libXau for the cookie, and
// libXau keeps process-wide state (the authority file's name in a static buffer) that races with the connects the
// host makes on its own threads; the plug-in's title thread therefore reads the authority file itself and hands the
// cookie to libxcb, which then leaves libXau alone. [thread-safe]

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Address families of authority entries, as X numbers them.
inline constexpr std::uint16_t kX11FamilyInternet = 0;
inline constexpr std::uint16_t kX11FamilyInternet6 = 6;
inline constexpr std::uint16_t kX11FamilyLocal = 256;
inline constexpr std::uint16_t kX11FamilyWild = 65535;

// The one authorisation protocol the plug-in speaks.
inline constexpr std::string_view kX11MitCookie = "MIT-MAGIC-COOKIE-1";

// One entry of an authority file: for which address and display number, which protocol, and its secret.
struct X11AuthorityEntry {
  std::uint16_t family = 0;
  std::string address;
  std::string number;  // the display number in decimal; empty: any
  std::string name;    // the protocol
  std::string data;    // the cookie
};

// Where a connection to a display comes from, as the server sees it: a local connection is the machine's host name
// (family local), a remote one the address connected to.
struct X11Peer {
  std::uint16_t family = kX11FamilyLocal;
  std::string address;
};

// The entries of an authority file's bytes, in file order. A cut-off last entry ends the list.
std::vector<X11AuthorityEntry> ParseX11Authority(std::string_view bytes);

// The cookie libXau would choose for display `number` reached as any of `peers`: the first MIT-MAGIC-COOKIE-1 entry in
// file order whose family is the wildcard, or whose family and address are one of the peers', and whose number is
// empty or `number`. Entries of other protocols are passed over.
std::optional<X11AuthorityEntry> FindX11Cookie(const std::vector<X11AuthorityEntry>& entries,
                                               const std::vector<X11Peer>& peers, std::string_view number);

// The authority file's path: XAUTHORITY, else ~/.Xauthority; empty when neither names one.
std::string X11AuthorityPath();

}  // namespace platform
