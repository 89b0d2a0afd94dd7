// The window list from X11, through xcb: its errors come back per request, so a window that vanishes while we look
// cannot disturb the host's own Xlib error handling.
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/main_window.h"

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

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
  XcbReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

struct Atoms {
  xcb_atom_t pid, netName, utf8, state, maxVert, maxHorz;
};

XcbReply<xcb_get_property_reply_t> GetProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop,
                                               xcb_atom_t type, std::uint32_t maxWords) {
  return XcbReply<xcb_get_property_reply_t>(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, maxWords), nullptr));
}

bool WindowPid(xcb_connection_t* c, xcb_window_t w, const Atoms& atoms, std::uint32_t& pid) {
  auto reply = GetProperty(c, w, atoms.pid, XCB_ATOM_CARDINAL, 1);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return false;
  std::memcpy(&pid, xcb_get_property_value(reply.get()), 4);
  return true;
}

std::string TextProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
  auto reply = GetProperty(c, w, prop, type, 4096);
  if (!reply || reply->format != 8) return {};
  int length = xcb_get_property_value_length(reply.get());
  if (length <= 0) return {};
  std::string text(static_cast<const char*>(xcb_get_property_value(reply.get())), static_cast<std::size_t>(length));
  return text.substr(0, text.find('\0'));
}

std::string WindowTitle(xcb_connection_t* c, xcb_window_t w, const Atoms& atoms) {
  std::string title = TextProperty(c, w, atoms.netName, atoms.utf8);
  if (title.empty()) title = TextProperty(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
  return title;
}

bool IsMaximised(xcb_connection_t* c, xcb_window_t w, const Atoms& atoms) {
  auto reply = GetProperty(c, w, atoms.state, XCB_ATOM_ATOM, 64);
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

bool ScreenGeometry(xcb_connection_t* c, xcb_window_t w, xcb_window_t root, ScreenRect& rect) {
  XcbReply<xcb_get_geometry_reply_t> geo(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
  if (!geo) return false;
  XcbReply<xcb_translate_coordinates_reply_t> at(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr));
  std::int64_t x = at ? at->dst_x : geo->x;
  std::int64_t y = at ? at->dst_y : geo->y;
  rect = {x, y, x + geo->width, y + geo->height};
  return true;
}

void Visit(xcb_connection_t* c, xcb_window_t w, xcb_window_t root, const Atoms& atoms, std::uint32_t ownPid,
           int depth, std::vector<TopLevelWindow>& out) {
  std::uint32_t pid = 0;
  if (WindowPid(c, w, atoms, pid)) {
    if (pid != ownPid) return;
    TopLevelWindow window;
    window.title = WindowTitle(c, w, atoms);
    if (!ScreenGeometry(c, w, root, window.shownRect)) return;
    // X keeps no restored placement apart from the current one: a minimised window keeps its geometry.
    window.normalRect = window.shownRect;
    window.maximised = IsMaximised(c, w, atoms);
    out.push_back(std::move(window));
    return;
  }
  // A reparenting window manager puts each client inside a frame: look one level down.
  if (depth > 0) return;
  XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  int count = xcb_query_tree_children_length(tree.get());
  for (int i = 0; i < count; ++i) Visit(c, children[i], root, atoms, ownPid, depth + 1, out);
}

}  // namespace

std::vector<TopLevelWindow> ListOwnX11Windows() {
  std::vector<TopLevelWindow> out;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return out;
  int screenNumber = 0;
  std::unique_ptr<xcb_connection_t, ConnectionCloser> c(xcb_connect(display, &screenNumber));
  if (!c || xcb_connection_has_error(c.get()) != 0) return out;
  Atoms atoms{InternAtom(c.get(), "_NET_WM_PID"),        InternAtom(c.get(), "_NET_WM_NAME"),
              InternAtom(c.get(), "UTF8_STRING"),        InternAtom(c.get(), "_NET_WM_STATE"),
              InternAtom(c.get(), "_NET_WM_STATE_MAXIMIZED_VERT"),
              InternAtom(c.get(), "_NET_WM_STATE_MAXIMIZED_HORZ")};
  auto ownPid = static_cast<std::uint32_t>(getpid());
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
  for (; screens.rem > 0; xcb_screen_next(&screens)) {
    xcb_window_t root = screens.data->root;
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c.get(), xcb_query_tree(c.get(), root), nullptr));
    if (!tree) continue;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    int count = xcb_query_tree_children_length(tree.get());
    // The query lists children bottom to top; a window manager's stacking order is all X offers as an enumeration.
    for (int i = 0; i < count; ++i) Visit(c.get(), children[i], root, atoms, ownPid, 0, out);
  }
  return out;
}

}  // namespace platform
