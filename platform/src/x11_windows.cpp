// The window list from X11, through xcb: its errors come back per request, so a window that vanishes while we look
// cannot disturb the host's own Xlib error handling. One connection per process, of the plug-in's own (opened with
// the authority it reads itself, never through libXau) and kept between lookups; each step of a lookup sends all its
// requests before it waits for the first reply, so a desktop of hundreds of windows costs a handful of round trips,
// not hundreds.
#include <pthread.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "platform/main_window.h"
#include "platform/window_title_text.h"
#include "platform/x11_authority.h"
#include "x11_connection.h"

namespace platform {
namespace {

struct FreeDeleter {
  void operator()(void* p) const noexcept { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

struct ConnectionCloser {
  void operator()(xcb_connection_t* c) const noexcept { xcb_disconnect(c); }
};
using XcbConnection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

struct Atoms {
  xcb_atom_t pid = XCB_ATOM_NONE;
  xcb_atom_t netName = XCB_ATOM_NONE;
  xcb_atom_t utf8 = XCB_ATOM_NONE;
  xcb_atom_t state = XCB_ATOM_NONE;
  xcb_atom_t maxVert = XCB_ATOM_NONE;
  xcb_atom_t maxHorz = XCB_ATOM_NONE;
};

Atoms InternAtoms(xcb_connection_t* c) {
  const char* names[] = {"_NET_WM_PID",   "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT",
                         "_NET_WM_STATE_MAXIMIZED_HORZ"};
  xcb_intern_atom_cookie_t cookies[std::size(names)];
  for (std::size_t i = 0; i < std::size(names); ++i) {
    cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
  }
  xcb_atom_t atoms[std::size(names)];
  for (std::size_t i = 0; i < std::size(names); ++i) {
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
    atoms[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }
  return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5]};
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type,
                                      std::uint32_t maxWords) {
  return xcb_get_property(c, 0, w, prop, type, 0, maxWords);
}

XcbReply<xcb_get_property_reply_t> Collect(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
  return XcbReply<xcb_get_property_reply_t>(xcb_get_property_reply(c, cookie, nullptr));
}

bool PidOf(xcb_connection_t* c, xcb_get_property_cookie_t cookie, std::uint32_t& pid) {
  auto reply = Collect(c, cookie);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return false;
  std::memcpy(&pid, xcb_get_property_value(reply.get()), 4);
  return true;
}

std::vector<xcb_window_t> ChildrenOf(xcb_connection_t* c, xcb_query_tree_cookie_t cookie) {
  XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, cookie, nullptr));
  if (!tree) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

std::string TitleOf(xcb_connection_t* c, xcb_get_property_cookie_t cookie, const Atoms& atoms) {
  auto reply = Collect(c, cookie);
  if (!reply || reply->format != 8) return {};
  const int length = xcb_get_property_value_length(reply.get());
  if (length <= 0) return {};
  const TitleEncoding encoding = reply->type == atoms.utf8          ? TitleEncoding::kUtf8
                                 : reply->type == XCB_ATOM_STRING ? TitleEncoding::kLatin1
                                                                  : TitleEncoding::kOther;
  // A title longer than the length asked for comes cut at that length, with the bytes left over counted.
  return TitleToUtf8(
      std::string_view(static_cast<const char*>(xcb_get_property_value(reply.get())), static_cast<std::size_t>(length)),
      encoding, reply->bytes_after > 0);
}

bool IsMaximised(xcb_connection_t* c, xcb_get_property_cookie_t cookie, const Atoms& atoms) {
  auto reply = Collect(c, cookie);
  if (!reply || reply->format != 32) return false;
  int count = xcb_get_property_value_length(reply.get()) / 4;
  const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  bool vert = false, horz = false;
  for (int i = 0; i < count; ++i) {
    vert = vert || values[i] == atoms.maxVert;
    horz = horz || values[i] == atoms.maxHorz;
  }
  return vert && horz;
}

// A window whose _NET_WM_PID was asked for, with the root it hangs under.
struct Candidate {
  xcb_window_t window;
  xcb_window_t root;
};

// The windows that carry a process id, in enumeration order: top-level windows with one, and for those without one
// (a reparenting window manager's frames) their children with one. Also the process id of each.
std::vector<std::pair<Candidate, std::uint32_t>> ClientWindows(xcb_connection_t* c, const Atoms& atoms) {
  std::vector<xcb_window_t> roots;
  for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(xcb_get_setup(c)); s.rem > 0; xcb_screen_next(&s)) {
    roots.push_back(s.data->root);
  }
  // 1. The top-level windows of every screen, bottom to top: the only enumeration X offers.
  std::vector<xcb_query_tree_cookie_t> rootTrees;
  for (xcb_window_t root : roots) rootTrees.push_back(xcb_query_tree(c, root));
  std::vector<Candidate> topLevel;
  for (std::size_t r = 0; r < roots.size(); ++r) {
    for (xcb_window_t w : ChildrenOf(c, rootTrees[r])) topLevel.push_back({w, roots[r]});
  }
  // 2. Their process ids.
  std::vector<xcb_get_property_cookie_t> pidCookies;
  for (const Candidate& w : topLevel) pidCookies.push_back(AskProperty(c, w.window, atoms.pid, XCB_ATOM_CARDINAL, 1));
  std::vector<std::uint32_t> pids(topLevel.size(), 0);
  std::vector<bool> hasPid(topLevel.size(), false);
  for (std::size_t i = 0; i < topLevel.size(); ++i) hasPid[i] = PidOf(c, pidCookies[i], pids[i]);
  // 3. One level down where there is none.
  std::vector<xcb_query_tree_cookie_t> frameTrees(topLevel.size());
  for (std::size_t i = 0; i < topLevel.size(); ++i) {
    if (!hasPid[i]) frameTrees[i] = xcb_query_tree(c, topLevel[i].window);
  }
  std::vector<std::vector<xcb_window_t>> frameChildren(topLevel.size());
  for (std::size_t i = 0; i < topLevel.size(); ++i) {
    if (!hasPid[i]) frameChildren[i] = ChildrenOf(c, frameTrees[i]);
  }
  // 4. The process ids of the frames' children.
  std::vector<std::vector<xcb_get_property_cookie_t>> childPidCookies(topLevel.size());
  for (std::size_t i = 0; i < topLevel.size(); ++i) {
    for (xcb_window_t child : frameChildren[i]) {
      childPidCookies[i].push_back(AskProperty(c, child, atoms.pid, XCB_ATOM_CARDINAL, 1));
    }
  }
  std::vector<std::pair<Candidate, std::uint32_t>> clients;
  for (std::size_t i = 0; i < topLevel.size(); ++i) {
    if (hasPid[i]) {
      clients.push_back({topLevel[i], pids[i]});
      continue;
    }
    for (std::size_t k = 0; k < frameChildren[i].size(); ++k) {
      std::uint32_t pid = 0;
      if (PidOf(c, childPidCookies[i][k], pid)) clients.push_back({{frameChildren[i][k], topLevel[i].root}, pid});
    }
  }
  return clients;
}

std::vector<TopLevelWindow> ListOwn(xcb_connection_t* c, const Atoms& atoms) {
  const auto ownPid = static_cast<std::uint32_t>(getpid());
  std::vector<Candidate> own;
  for (const auto& [window, pid] : ClientWindows(c, atoms)) {
    if (pid == ownPid) own.push_back(window);
  }
  // 5. Everything about this process's windows in one batch.
  struct Asked {
    xcb_get_property_cookie_t netName, wmName, state;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
  };
  std::vector<Asked> asked;
  for (const Candidate& w : own) {
    asked.push_back({AskProperty(c, w.window, atoms.netName, atoms.utf8, 4096),
                     AskProperty(c, w.window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 4096),
                     AskProperty(c, w.window, atoms.state, XCB_ATOM_ATOM, 64), xcb_get_geometry(c, w.window),
                     xcb_translate_coordinates(c, w.window, w.root, 0, 0)});
  }
  std::vector<TopLevelWindow> out;
  for (const Asked& a : asked) {
    TopLevelWindow window;
    window.title = TitleOf(c, a.netName, atoms);
    std::string legacy = TitleOf(c, a.wmName, atoms);
    if (window.title.empty()) window.title = std::move(legacy);
    window.maximised = IsMaximised(c, a.state, atoms);
    XcbReply<xcb_get_geometry_reply_t> geo(xcb_get_geometry_reply(c, a.geometry, nullptr));
    XcbReply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(c, a.position, nullptr));
    if (!geo) continue;  // gone while we looked
    const std::int64_t x = at ? at->dst_x : geo->x;
    const std::int64_t y = at ? at->dst_y : geo->y;
    window.shownRect = {x, y, x + geo->width, y + geo->height};
    // X keeps no restored placement apart from the current one: a minimised window keeps its geometry.
    window.normalRect = window.shownRect;
    out.push_back(std::move(window));
  }
  return out;
}

// The process's connection for window lookups, made on first use and kept; made anew when DISPLAY changes or the
// server has closed it. A server that refuses the connection (no cookie of ours fits; libxcb then writes the
// server's reason to standard error) is asked again after a while, or at once when the display or the authority
// file named changes.
class TitleConnection {
 public:
  std::vector<TopLevelWindow> List(const std::string& display) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!forkWatched_) {
      pthread_atfork(nullptr, nullptr, &ForgetInChild);
      forkWatched_ = true;
    }
    const std::string authority = X11AuthorityPath();
    if (!connection_ || xcb_connection_has_error(connection_.get()) != 0 || display != display_) {
      const bool refusedJustNow = !connection_ && display == display_ && authority == authority_ &&
                                  std::chrono::steady_clock::now() < retryAt_;
      if (refusedJustNow) return {};
      Connect(display, authority);
    }
    if (!connection_) return {};
    std::vector<TopLevelWindow> windows = ListOwn(connection_.get(), atoms_);
    // A kept connection learns only now that its server went away (restarted under the same name): once more.
    if (xcb_connection_has_error(connection_.get()) != 0) {
      Connect(display, authority);
      windows = connection_ ? ListOwn(connection_.get(), atoms_) : std::vector<TopLevelWindow>();
      if (connection_ && xcb_connection_has_error(connection_.get()) != 0) connection_.reset();
    }
    return windows;
  }

 private:
  static constexpr std::chrono::seconds kRetryAfterRefusal{30};

  // A forked child shares the parent's socket: it must not shut the connection down when it ends (xcb_disconnect
  // does), so it forgets it. The mutex is not touched (the parent's title thread may have held it).
  static void ForgetInChild();

  void Connect(const std::string& display, const std::string& authority) {
    connection_.reset();
    display_ = display;
    authority_ = authority;
    XcbConnection c(ConnectX11(display));
    if (!c || xcb_connection_has_error(c.get()) != 0) {
      retryAt_ = std::chrono::steady_clock::now() + kRetryAfterRefusal;
      return;
    }
    atoms_ = InternAtoms(c.get());
    connection_ = std::move(c);
  }

  std::mutex mutex_;
  bool forkWatched_ = false;
  std::string display_;
  std::string authority_;
  std::chrono::steady_clock::time_point retryAt_{};
  XcbConnection connection_;
  xcb_connection_t* parentsConnection_ = nullptr;  // a forked child's copy of its parent's, kept and never closed
  Atoms atoms_;
};

// Made when the module is loaded and closed when it is unloaded or the process ends: after the title thread that
// uses it has stopped, which is made later and so ends first.
TitleConnection connection;

void TitleConnection::ForgetInChild() {
  connection.parentsConnection_ = connection.connection_.release();
}

}  // namespace

std::vector<TopLevelWindow> ListOwnX11Windows() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return {};
  return connection.List(display);
}

}  // namespace platform
