#include "xvfb_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "spawn_xvfb.h"

namespace testing_support {

XvfbDisplay::XvfbDisplay(const std::string& authorityFile) {
  // Display numbers of our own, away from the low ones other tests' servers pick, so that servers started at the same
  // moment by tests running in parallel do not take each other's number; a number in use makes the server exit, and
  // the next one is tried. Each server of a process gets a new name: a plug-in module that stays loaded must not take
  // the next test's server for the one it already knew.
  static int made = 0;
  const int first = getpid() * 7 + 13 * made++;
  for (int attempt = 0; attempt < 8 && name_.empty(); ++attempt) Start(300 + (first + attempt * 101) % 600, authorityFile);
}

void XvfbDisplay::Start(int number, const std::string& authorityFile) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string display = std::string(":").append(std::to_string(number));
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const pid_t pid = SpawnXvfb(display.c_str(), fds[1], authorityFile.empty() ? nullptr : authorityFile.c_str());
  close(fds[1]);
  char buffer[32] = {};
  const ssize_t got = pid > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
  close(fds[0]);
  if (got <= 0) {
    if (pid > 0) waitpid(pid, nullptr, 0);
    return;
  }
  // The server has told its number; on a loaded machine its first client can still be turned away for a moment, so
  // connecting is tried again for up to two seconds while the server lives.
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  bool exited = false;
  for (int retry = 0; retry < 20 && xcb_connection_has_error(connection) != 0; ++retry) {
    xcb_disconnect(connection);
    exited = waitpid(pid, nullptr, WNOHANG) == pid;
    if (exited) break;
    usleep(100 * 1000);
    connection = xcb_connect(display.c_str(), nullptr);
  }
  if (exited || xcb_connection_has_error(connection) != 0) {
    if (!exited) {
      xcb_disconnect(connection);
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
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

xcb_atom_t XvfbDisplay::Atom(const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

bool XvfbDisplay::AddWindow(const WindowSpec& spec) {
  if (name_.empty()) return false;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  const auto width = static_cast<std::uint16_t>(spec.width);
  const auto height = static_cast<std::uint16_t>(spec.height);
  xcb_window_t parent = screen->root;
  if (spec.framed) {
    parent = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, parent, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  }
  const xcb_window_t window = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, parent, 0, 0, width, height, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  const std::uint32_t pid = spec.pid.value_or(static_cast<std::uint32_t>(getpid()));
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                      &pid);
  if (spec.netName) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(spec.netName->size()), spec.netName->data());
  }
  if (spec.wmName) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, Atom(spec.wmNameType), 8,
                        static_cast<std::uint32_t>(spec.wmName->size()), spec.wmName->data());
  }
  xcb_map_window(connection_, window);
  if (spec.framed) xcb_map_window(connection_, parent);
  return true;
}

void XvfbDisplay::Sync() {
  if (connection_ != nullptr) free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

bool XvfbDisplay::AddOtherProgramsWindows(int count) {
  for (int i = 0; i < count; ++i) {
    WindowSpec other;
    other.width = 1200;
    other.height = 800;
    other.pid = static_cast<std::uint32_t>(getpid()) + 1 + static_cast<std::uint32_t>(i % 5);
    other.netName = "Program " + std::to_string(i);
    other.framed = i % 2 == 0;
    if (!AddWindow(other)) return false;
  }
  Sync();
  return true;
}

bool XvfbDisplay::AddOwnWindow(const std::string& title, int width, int height) {
  WindowSpec spec;
  spec.width = width;
  spec.height = height;
  spec.netName = title;
  if (!AddWindow(spec)) return false;
  Sync();  // a round trip: all done
  return true;
}

}  // namespace testing_support
