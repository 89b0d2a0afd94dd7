#include "xvfb_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "spawn_xvfb.h"

namespace integration {

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
  // Display numbers of our own, away from the low ones other tests' servers pick, so that servers started at the same
  // moment by tests running in parallel do not take each other's number; a number in use makes the server exit, and
  // the next one is tried.
  for (int attempt = 0; attempt < 8 && name_.empty(); ++attempt) Start(300 + (getpid() * 7 + attempt * 13) % 600);
}

void XvfbDisplay::Start(int number) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string display = ":" + std::to_string(number);
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const pid_t pid = testing_support::SpawnXvfb(display.c_str(), fds[1]);
  close(fds[1]);
  char buffer[32] = {};
  const ssize_t got = pid > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
  close(fds[0]);
  if (got <= 0) {
    if (pid > 0) waitpid(pid, nullptr, 0);
    return;
  }
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return;
  }
  pid_ = pid;
  connection_ = connection;
  name_ = display;
}

XvfbDisplay::~XvfbDisplay() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

bool XvfbDisplay::AddOwnWindow(const std::string& title, int width, int height) {
  if (name_.empty()) return false;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  const xcb_window_t window = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, static_cast<std::uint16_t>(width),
                    static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0,
                    nullptr);
  const auto pid = static_cast<std::uint32_t>(getpid());
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom(connection_, "_NET_WM_PID"), XCB_ATOM_CARDINAL,
                      32, 1, &pid);
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom(connection_, "_NET_WM_NAME"),
                      Atom(connection_, "UTF8_STRING"), 8, static_cast<std::uint32_t>(title.size()), title.data());
  xcb_map_window(connection_, window);
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));  // a round trip: all done
  return true;
}

}  // namespace integration
