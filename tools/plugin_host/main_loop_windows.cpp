// The main loop's wait on Windows: the thread's window messages, as a DAW's user-interface thread pumps them. The
// editor's window, the host's window and a plug-in's own timers (a message-only window's WM_TIMER) are served here.
// Windows hosts watch no descriptors.
#include <windows.h>

#include "main_loop.h"

namespace kvhost {

bool MainLoop::AddFd(int, std::uint32_t, FdCallback) { return false; }

void MainLoop::WaitForSystem(int timeoutMs) {
  ready_.clear();
  if (timeoutMs > 0) {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMs), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

void MainLoop::DispatchSystem() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace kvhost
