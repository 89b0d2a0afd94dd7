// Creates real top-level windows on a private Xvfb server and reads the main window's title back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/main_window.h"
#include "spawn_xvfb.h"

namespace {

class XvfbServer {
 public:
  XvfbServer() {
    // Two servers started at once may pick the same free display; the loser exits, so try again.
    for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt) Start();
  }
  ~XvfbServer() { Stop(); }
  const std::string& Display() const { return display_; }

 private:
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  void Start() {
    Stop();
    int fds[2];
    if (pipe(fds) != 0) return;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    pid_ = testing_support::SpawnXvfb(nullptr, fds[1]);
    close(fds[1]);
    char buffer[32] = {};
    ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    if (got <= 0) return;
    std::string number(buffer);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) return;
    display_ = ":";
    display_ += number;
  }

  pid_t pid_ = -1;
  std::string display_;
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

void MakeWindow(xcb_connection_t* c, xcb_screen_t* screen, std::uint16_t w, std::uint16_t h, const char* netName,
                const char* wmName, std::uint32_t pid) {
  xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, w, h, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, nullptr);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
  if (netName != nullptr) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(std::strlen(netName)), netName);
  }
  if (wmName != nullptr) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(std::strlen(wmName)), wmName);
  }
  xcb_map_window(c, window);
}

TEST(X11Title, ReadsTheLargestOwnWindowsTitle) {
  XvfbServer server;
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start (scripts/install-deps.sh installs xvfb)";
  xcb_connection_t* c = xcb_connect(server.Display().c_str(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(c), 0);
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  auto self = static_cast<std::uint32_t>(getpid());
  MakeWindow(c, screen, 300, 200, "Ardour - Small", nullptr, self);
  MakeWindow(c, screen, 900, 600, "Ardour - Grüße \xE2\x80\x93 Mix", "ignored", self);
  MakeWindow(c, screen, 1200, 700, "Someone else's", nullptr, self + 1);
  MakeWindow(c, screen, 400, 400, nullptr, "Legacy title", self);
  xcb_get_input_focus_reply_t* sync = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  std::free(sync);

  const char* previous = std::getenv("DISPLAY");
  std::string saved = previous != nullptr ? previous : "";
  setenv("DISPLAY", server.Display().c_str(), 1);
  auto windows = platform::ListOwnX11Windows();
  std::string title = platform::FindMainWindowTitle();
  unsetenv("DISPLAY");
  std::string none = platform::FindMainWindowTitle();
  if (previous != nullptr) setenv("DISPLAY", saved.c_str(), 1);
  xcb_disconnect(c);

  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(title, "Ardour - Grüße \xE2\x80\x93 Mix");
  bool legacy = false;
  for (const auto& w : windows) legacy = legacy || w.title == "Legacy title";
  EXPECT_TRUE(legacy);
  EXPECT_EQ(none, "");
}

}  // namespace
