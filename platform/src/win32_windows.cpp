#include "platform/win32_windows.h"

#include <windows.h>

#include <string>

#include "utf16_win32.h"

namespace platform {
namespace {

static_assert(sizeof(WINDOWPLACEMENT) == 44, "GetWindowPlacement takes a record of 44 bytes");

BOOL CALLBACK CollectOwnWindow(HWND window, LPARAM windows) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId()) reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  return TRUE;  // always to the end
}

// The window's title. A window of this thread answers WM_GETTEXT at once; a window of another thread of the host is
// read from the system's copy of its title (InternalGetWindowText sends no message), so a hung one cannot block us.
std::string WindowTitle(HWND window) {
  const bool ownThread = GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
  int length = ownThread ? GetWindowTextLengthW(window) : 0;
  std::wstring title;
  if (ownThread) {
    if (length <= 0) return {};
    title.resize(static_cast<std::size_t>(length) + 1);
    length = GetWindowTextW(window, title.data(), length + 1);
  } else {
    // Without a length query that sends no message, the buffer grows until the title fits.
    for (std::size_t size = 256;; size *= 4) {
      title.assign(size, L'\0');
      length = InternalGetWindowText(window, title.data(), static_cast<int>(size));
      if (length <= 0 || static_cast<std::size_t>(length) + 1 < size || size > (1u << 24)) break;
    }
  }
  if (length <= 0) return {};
  title.resize(static_cast<std::size_t>(length));
  return win32::WideToUtf8(title);
}

ScreenRect FromRect(const RECT& r) { return ScreenRect{r.left, r.top, r.right, r.bottom}; }

}  // namespace

std::vector<TopLevelWindow> ListOwnWin32Windows() {
  // Only the handles are taken during the enumeration; each is asked afterwards, and one that is gone by then simply
  // answers nothing.
  std::vector<HWND> handles;
  EnumWindows(CollectOwnWindow, reinterpret_cast<LPARAM>(&handles));
  std::vector<TopLevelWindow> windows;
  windows.reserve(handles.size());
  for (HWND handle : handles) {
    TopLevelWindow window;
    window.title = WindowTitle(handle);
    WINDOWPLACEMENT placement{};
    placement.length = 44;
    window.normalRectKnown = GetWindowPlacement(handle, &placement) != 0;
    if (window.normalRectKnown) window.normalRect = FromRect(placement.rcNormalPosition);
    RECT shown{};
    if (GetWindowRect(handle, &shown)) window.shownRect = FromRect(shown);
    window.maximised = IsZoomed(handle) != 0;
    windows.push_back(std::move(window));
  }
  return windows;
}

}  // namespace platform
