/*
 * Lists this process's thread ids from a Toolhelp snapshot, which holds every process's threads
 * and is therefore filtered by owner.
 */
#include "threads_win32.h"

#include <tlhelp32.h>  // after <windows.h>

namespace testing_support {

std::set<DWORD> ThreadsOfThisProcess() {
  std::set<DWORD> threads;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return threads;
  THREADENTRY32 entry{};
  // Thread32First needs dwSize set before the first call.
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) threads.insert(entry.th32ThreadID);
  }
  CloseHandle(snapshot);
  return threads;
}

}  // namespace testing_support
