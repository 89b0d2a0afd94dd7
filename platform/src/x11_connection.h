#pragma once
// The plug-in's own connection to an X server, opened with the cookie the plug-in read itself (x11_authority.h), so
// that libXau, whose process-wide state races with the host's connects, is never called. [thread-safe]

#include <xcb/xcb.h>

#include <string>

namespace platform {

// Opens a connection to `display` (":1", "unix:0", "host:10.0", ...), with the authority file's cookie for it or
// without one when it holds none. The caller owns the connection (xcb_disconnect) and checks it with
// xcb_connection_has_error.
xcb_connection_t* ConnectX11(const std::string& display);

}  // namespace platform
