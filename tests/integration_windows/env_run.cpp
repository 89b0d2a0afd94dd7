// kv_env_run [-u NAME]... [NAME=VALUE]... -- PROGRAM [ARGUMENT]...
// Runs a Windows program with a changed environment and returns its exit code; its output goes where ours goes.
// Wine fills APPDATA (and other folders) from its prefix when a process starts from Linux, whatever the Linux
// environment says, but keeps the environment a Windows parent hands to its child: the tests set the plug-in's
// APPDATA through this. Arguments arrive in UTF-8 (run Wine under a UTF-8 locale for names beyond ASCII).
#include <windows.h>
// After windows.h.
#include <shellapi.h>

#include <string>
#include <vector>

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return 2;
  int i = 1;
  for (; i < count; ++i) {
    const std::wstring argument = arguments[i];
    if (argument == L"--") break;
    if (argument == L"-u" && i + 1 < count) {
      SetEnvironmentVariableW(arguments[++i], nullptr);
      continue;
    }
    const std::size_t equals = argument.find(L'=');
    if (equals == std::wstring::npos || equals == 0) return 2;
    SetEnvironmentVariableW(argument.substr(0, equals).c_str(), argument.substr(equals + 1).c_str());
  }
  if (i + 1 >= count) return 2;
  // The child's command line: each argument quoted as CommandLineToArgvW reads it back.
  std::wstring command;
  for (int k = i + 1; k < count; ++k) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : std::wstring(arguments[k])) {
      if (c == L'\\') {
        ++backslashes;
        continue;
      }
      quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
      backslashes = 0;
      quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    command += (k > i + 1 ? L" " : L"") + quoted + L"\"";
  }
  LocalFree(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child)) {
    return 127;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return static_cast<int>(code);
}
