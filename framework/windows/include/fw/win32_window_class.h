#pragma once
// A window class of this module (the DLL or program the code is linked into), registered while a window of it lives:
// a DLL's class must not outlive the DLL, which a host may unload and load again. Each module registers its own
// classes, so the VST3 and the CLAP deliverable in one process never share one.
// [thread-safe]

#include <cstdint>

struct HWND__;  // the HWND of <windows.h>

namespace fw {

class Win32WindowClass {
 public:
  // A WNDPROC, spelled without <windows.h> (on 64-bit Windows there is one calling convention).
  using Procedure = std::intptr_t (*)(HWND__* hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

  // `name` must live as long as the class; `style` is the class style (CS_*).
  constexpr Win32WindowClass(const wchar_t* name, unsigned style) : name_(name), style_(style) {}

  // Registers the class for one more window; false when it cannot be registered.
  bool Acquire(Procedure procedure);
  // After that window is destroyed: the last one unregisters the class.
  void Release();
  const wchar_t* Name() const { return name_; }

  // The module this code is linked into, as an HINSTANCE.
  static void* OwnModule();

 private:
  const wchar_t* name_;
  unsigned style_;
  int users_ = 0;  // under the module's class mutex
};

}  // namespace fw
