/*
 * Registers one window class per module, counted over every user under one process-wide mutex. The
 * first Acquire registers the class, and the Release that takes the count to zero unregisters it.
 * The class belongs to the module holding this code, not to the host's executable.
 */
#include "fw/win32_window_class.h"

#include "fw/win32_api.h"

#include <mutex>

namespace fw {

namespace {

std::mutex& ClassMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

void* Win32WindowClass::OwnModule() {
  HMODULE module = nullptr;
  // The module is found from this function's own address. With the count left unchanged, the
  // handle needs no freeing.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&Win32WindowClass::OwnModule), &module);
  return module;
}

bool Win32WindowClass::Acquire(Procedure procedure) {
  std::lock_guard<std::mutex> lock(ClassMutex());
  if (users_ == 0) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style_;
    wc.lpfnWndProc = procedure;
    wc.hInstance = static_cast<HINSTANCE>(OwnModule());
    wc.lpszClassName = name_;
    // A class that is already registered counts as success, and its user is counted.
    if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  }
  ++users_;
  return true;
}

void Win32WindowClass::Release() {
  std::lock_guard<std::mutex> lock(ClassMutex());
  if (users_ > 0 && --users_ == 0) UnregisterClassW(name_, static_cast<HINSTANCE>(OwnModule()));
}

}  // namespace fw
