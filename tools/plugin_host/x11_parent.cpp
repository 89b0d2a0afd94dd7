/*
 * Creates a top-level X11 window on a private XCB connection, to act as the parent into which a
 * plug-in editor embeds its own window. In keep-focus mode it also sets WM hints and protocols and
 * adds a 1 x 1 focus window; ProcessEvents must then be pumped, with Fd available for polling, so
 * that WM_TAKE_FOCUS requests and focus arriving on the window are passed on to that focus window.
 * Child finds the editor by skipping the focus window, and Click and Capture act on what Child and
 * the recorded size give. window_ is set last in the constructor, so a zero window_ means creation
 * failed.
 */
#include "x11_parent.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "png_file.h"

namespace kvhost {

namespace {

// Takes the first root listed in the setup; the constructor passes no pointer for a screen number,
// so the display name's screen is never looked up.
xcb_screen_t* FirstScreen(xcb_connection_t* c) {
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data;
}

// X window sizes are 16-bit and must not be zero: 0 becomes 1 and 40000 becomes 32767.
std::uint16_t U16(int value) {
  return static_cast<std::uint16_t>(std::clamp(value, 1, 32767));
}

// A round trip to the server; only_if_exists is 0, so a missing atom is created, and a failed
// reply yields XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

X11Parent::X11Parent(int width, int height, const std::string& title, FocusMode focus)
    : width_(width), height_(height) {
  connection_ = xcb_connect(nullptr, nullptr);
  // Returns with window_ still 0; the destructor still disconnects, which xcb requires even for a
  // connection in error.
  if (xcb_connection_has_error(connection_) != 0) return;
  xcb_screen_t* screen = FirstScreen(connection_);
  const xcb_window_t window = xcb_generate_id(connection_);
  // Values must follow the bit order of the mask: the background pixel, then the event mask, which
  // selects focus changes only in keep-focus mode.
  const std::uint32_t values[] = {screen->black_pixel,
                                  focus == FocusMode::kKeepsFocus ? std::uint32_t{XCB_EVENT_MASK_FOCUS_CHANGE} : 0u};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, U16(width), U16(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(title.size()), title.data());
  if (focus == FocusMode::kKeepsFocus) {
    // As GTK does: input wanted, the window manager's WM_TAKE_FOCUS answered, and a 1 x 1 focus window outside the
    // visible area that holds the keyboard.
    const std::uint32_t hints[9] = {1u /* InputHint */, 1u /* input */};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    takeFocusAtom_ = Atom(connection_, "WM_TAKE_FOCUS");
    const xcb_atom_t protocols[] = {takeFocusAtom_, Atom(connection_, "WM_DELETE_WINDOW")};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom(connection_, "WM_PROTOCOLS"), XCB_ATOM_ATOM,
                        32, 2, protocols);
    const xcb_window_t focusWindow = xcb_generate_id(connection_);
    // A child at (-1, -1) of size 1 x 1, mapped but outside the visible client area.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, focusWindow, window, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(connection_, focusWindow);
    focusWindow_ = focusWindow;
  }
  xcb_map_window(connection_, window);
  // The plug-in looks the window up on its own connection: it must exist on the server first.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  window_ = window;
}

X11Parent::~X11Parent() {
  // Destroying the window also destroys its subwindows, the focus window among them.
  if (window_ != 0) xcb_destroy_window(connection_, static_cast<xcb_window_t>(window_));
  xcb_disconnect(connection_);
}

void X11Parent::Resize(int width, int height) {
  if (window_ == 0) return;
  // The recorded size changes at once, before the server applies it; Capture reads these values.
  width_ = width;
  height_ = height;
  const std::uint32_t values[] = {U16(width), U16(height)};
  xcb_configure_window(connection_, static_cast<xcb_window_t>(window_),
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  // Flushed immediately because Resize may run on a thread that never pumps this connection.
  xcb_flush(connection_);
}

// Another round trip: returns the first child that is not the focus window, or 0 when there is
// none or the query fails.
unsigned long X11Parent::Child() const {
  if (window_ == 0) return 0;
  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(connection_, xcb_query_tree(connection_, static_cast<xcb_window_t>(window_)), nullptr);
  if (tree == nullptr) return 0;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  unsigned long child = 0;
  for (int i = 0; i < xcb_query_tree_children_length(tree) && child == 0; ++i) {
    if (children[i] != focusWindow_) child = children[i];
  }
  std::free(tree);
  return child;
}

int X11Parent::Fd() const {
  return connection_ != nullptr ? xcb_get_file_descriptor(connection_) : -1;
}

void X11Parent::TakeFocus(std::uint32_t time) {
  // XCB_INPUT_FOCUS_PARENT makes focus revert to the parent window if the focus window becomes
  // unviewable.
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(focusWindow_), time);
  xcb_flush(connection_);
}

void X11Parent::ProcessEvents() {
  if (connection_ == nullptr) return;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    // Masking 0x7F clears the bit that marks events sent with SendEvent, so those are handled like
    // any other.
    const std::uint8_t type = event->response_type & 0x7F;
    if (focusWindow_ != 0 && type == XCB_CLIENT_MESSAGE) {
      const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
      // Under ICCCM, data32[0] names the protocol and data32[1] carries the timestamp that the
      // focus change must use.
      if (message->format == 32 && message->data.data32[0] == takeFocusAtom_) TakeFocus(message->data.data32[1]);
    } else if (focusWindow_ != 0 && type == XCB_FOCUS_IN) {
      // The window itself got the focus (from the window manager): on to the focus window, as GTK passes it.
      const auto* in = reinterpret_cast<const xcb_focus_in_event_t*>(event);
      // Inferior detail means focus moved within the window's own descendants and pointer detail
      // follows the pointer; both are left alone so focus is not taken back from the editor.
      if (in->event == window_ && in->detail != XCB_NOTIFY_DETAIL_INFERIOR && in->detail != XCB_NOTIFY_DETAIL_POINTER) {
        TakeFocus(XCB_CURRENT_TIME);
      }
    }
    std::free(event);
  }
}

bool X11Parent::Click(int x, int y) {
  const auto child = static_cast<xcb_window_t>(Child());
  if (child == 0) return false;
  xcb_screen_t* screen = FirstScreen(connection_);
  // Each click advances the timestamp by 1000, so its press and release carry a later time than
  // any earlier click's.
  clickTime_ += 1000;
  for (const bool press : {true, false}) {
    // Events are always 32 bytes on the wire.
    char buffer[32] = {};
    auto* event = reinterpret_cast<xcb_button_press_event_t*>(buffer);
    event->response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    event->detail = 1;
    event->time = clickTime_;
    event->root = screen->root;
    // Coordinates are given in the child's space and repeated as the root coordinates.
    event->event = child;
    event->child = XCB_NONE;
    event->root_x = static_cast<std::int16_t>(x);
    event->root_y = static_cast<std::int16_t>(y);
    event->event_x = static_cast<std::int16_t>(x);
    event->event_y = static_cast<std::int16_t>(y);
    // state lists the buttons held before the event: none on the press, button 1 on the release.
    event->state = press ? 0 : XCB_BUTTON_MASK_1;
    event->same_screen = 1;
    // propagate is 0, so the event goes only to clients that selected the matching button mask on
    // the child.
    xcb_send_event(connection_, 0, child, press ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                   buffer);
  }
  xcb_flush(connection_);
  return true;
}

X11Parent::Image X11Parent::Capture(std::string* error) const {
  auto fail = [error](const char* text) {
    if (error != nullptr) *error = text;
    return Image();
  };
  if (window_ == 0) return fail("no window");
  // Uses the recorded size rather than asking the server, so a Resize the server has not yet
  // applied can make GetImage fail.
  const int width = width_.load();
  const int height = height_.load();
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_drawable_t>(window_), 0, 0, U16(width),
                    U16(height), ~0u),
      nullptr);
  if (image == nullptr) return fail("GetImage failed");
  const int bytes = xcb_get_image_data_length(image);
  // A 24-bit TrueColor screen sends 32-bit pixels, blue in the lowest byte: Cairo's RGB24 on this machine.
  if (image->depth != 24 || bytes < width * height * 4) {
    std::free(image);
    return fail("the screen is not 24-bit TrueColor");
  }
  // Pixels are copied as the server sent them, without reordering their bytes.
  Image captured{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
  std::memcpy(captured.pixels.data(), xcb_get_image_data(image), captured.pixels.size() * 4);
  std::free(image);
  return captured;
}

bool X11Parent::Screenshot(const std::string& path, std::string* error) const {
  const Image image = Capture(error);
  // On failure Capture has already written the reason into *error.
  if (image.pixels.empty()) return false;
  return WriteRgbPng(image.pixels.data(), image.width, image.height, path, error);
}

}  // namespace kvhost
