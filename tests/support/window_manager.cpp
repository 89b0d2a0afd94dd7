#include "window_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace testing_support {

namespace {

// Whether a window manager manages the screen: a window mapped now is taken into a frame of its own. (The manager
// announces itself on the root window before it is ready, and a window mapped then may stay unmapped.)
bool ManagesWindows(xcb_connection_t* c, std::chrono::steady_clock::time_point deadline) {
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t probe = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, nullptr);
  bool managed = false;
  while (!managed && std::chrono::steady_clock::now() < deadline) {
    xcb_map_window(c, probe);
    const auto retry = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!managed && std::chrono::steady_clock::now() < retry) {
      xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, probe), nullptr);
      managed = tree != nullptr && tree->parent != screen->root;
      std::free(tree);
      if (!managed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!managed) xcb_unmap_window(c, probe);
  }
  xcb_destroy_window(c, probe);
  xcb_flush(c);
  return managed;
}

}  // namespace

WindowManager::WindowManager(const std::string& display) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("XDG_CONFIG_HOME", "/nonexistent", 1);  // the system's configuration, not the user's
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return;
  pid_ = pid;
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(c) == 0) {
    running_ = ManagesWindows(c, std::chrono::steady_clock::now() + std::chrono::seconds(20));
  }
  xcb_disconnect(c);
  if (!running_ && waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;  // openbox gave up (not installed ...)
}

WindowManager::~WindowManager() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace testing_support
