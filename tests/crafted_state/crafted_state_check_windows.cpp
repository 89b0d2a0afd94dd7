// The crafted project states on Windows: each is loaded into the real DLLs the way a host restores a project, in a
// child process (this program again, with --child) that runs in a job object with a memory limit (the state's
// ceiling) and a processor-time limit, under a wall-clock deadline for a child that waits without computing. A child
// that crashes, hangs or is stopped fails its case.
//
// Under Wine the job's limits are accepted but not enforced, and the process-memory counters stay near zero. There
// the ceiling comes from outside: the address-space limit of the Wine process (prlimit --as), which every child
// inherits; each child checks that no reservation of its state's ceiling plus Wine's own start-up reservation
// succeeds, and measures its peak from the kernel's own counters (/proc/PID/status through Wine's Z: drive).
//
// Usage: crafted_state_check [--only NAME] [--skip NAME] [--seconds LIMIT] PLUGIN...   (.clap files, .vst3 bundles)
#include <windows.h>
// After windows.h.
#include <psapi.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "crafted_state_load.h"
#include "crafted_states.h"

namespace {

constexpr int kDefaultTimeLimitSeconds = 60;
constexpr int kWallClockFactor = 5;
// Wine reserves about 1.7 GB of address space while it starts a process (and keeps about 130 MB): a Wine process
// cannot start under a smaller limit, so a state's ceiling under Wine is its own plus this much.
constexpr std::uint64_t kWineStartReserve = 2ull << 30;

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// This Wine process's folder under the kernel's /proc, through Wine's Z: drive. Wine resolves "/proc/self" in its
// server, so the folder is found by the command line, which holds this check's own temporary folder.
std::optional<std::filesystem::path> OwnProcFolder(const std::string& marker) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("Z:\\proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream file(entry.path() / "cmdline", std::ios::binary);
    const std::string command((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (command.find(marker) != std::string::npos && command.find("--child") != std::string::npos) {
      return entry.path();
    }
  }
  return std::nullopt;
}

// The value of a line "KEY: value" of /proc/PID/status under Wine ("VmHWM" -> "123456 kB").
std::optional<std::string> ProcStatus(const std::filesystem::path& folder, const std::string& key) {
  std::ifstream in(folder / "status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + ":", 0) == 0) return line.substr(key.size() + 1);
  }
  return std::nullopt;
}

// Under Wine the ceiling is in force when no reservation of address space that large succeeds.
bool CeilingInForce(std::uint64_t ceiling) {
  void* block = VirtualAlloc(nullptr, static_cast<SIZE_T>(ceiling), MEM_RESERVE, PAGE_NOACCESS);
  if (block == nullptr) return true;
  VirtualFree(block, 0, MEM_RELEASE);
  return false;
}

long PeakMegabytes(const std::string& marker) {
  if (UnderWine()) {
    const auto folder = OwnProcFolder(marker);
    const auto line = folder ? ProcStatus(*folder, "VmHWM") : std::nullopt;  // "   123456 kB"
    return line ? std::atol(line->c_str()) / 1024 : -1;
  }
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long>(counters.PeakWorkingSetSize >> 20);
}

// Runs in the child: everything a host does, then one line "loaded=... load_ms=... peak_mb=... problem=...".
// `marker` is a text of its command line that no other process has (the parent's temporary folder).
int LoadInChild(const crafted::CraftedState& state, const std::string& plugin, const std::string& marker) {
  if (UnderWine() && !CeilingInForce(state.memoryCeiling + kWineStartReserve)) {
    std::printf("problem=under Wine the ceiling comes from outside: run under prlimit --as=%llu\n",
                static_cast<unsigned long long>(state.memoryCeiling + kWineStartReserve));
    return 1;
  }
  const crafted::LoadReport report = crafted::LoadCraftedState(state, plugin);
  std::string problem = report.problem;
  const long peakMb = PeakMegabytes(marker);
  if (problem.empty() && state.peakMegabytes > 0 && peakMb < 0) problem = "the process's peak memory is unknown";
  if (problem.empty() && state.peakMegabytes > 0 && peakMb > state.peakMegabytes) {
    problem = "the process touched " + std::to_string(peakMb) + " MB";
  }
  std::printf("loaded=%s load_ms=%.0f peak_mb=%ld problem=%s\n", report.loaded ? "yes" : "no", report.loadMs, peakMb,
              problem.c_str());
  return problem.empty() ? 0 : 1;
}

// What only Windows meets: paths in the state that are not UTF-8, which the plug-in turns into UTF-16 to open.
void AddWindowsStates(std::vector<crafted::CraftedState>& states, const std::filesystem::path& folder) {
  const std::string base = folder.string();
  for (const auto& [name, path] : {std::pair<std::string, std::string>{"path_invalid_utf8", base + "\\logo-\xC3\x28.png"},
                                   {"path_lone_surrogate", base + "\\logo-\xED\xA0\x80.png"}}) {
    crafted::StateItems items;
    items.logoPath = path;
    items.teamFilePath = path + ".tsv";
    items.albumLink = "ALBUMLINK 1\n" + path + ".tsv\n0000000000000001\nSong\nKORVELIN-ALBUM 1\n";
    states.push_back({name, "logo, team-file and album paths that are not UTF-8 (" + name + ")",
                      [items] { return crafted::ChunkBytes(items); }, 6ull << 30, 0,
                      [path](bool loaded, const crafted::StateItems&, const crafted::StateItems& after) {
                        if (!loaded) return std::string("the state was refused");
                        if (after.logoPath != path) return std::string("the logo path was not kept byte for byte");
                        if (after.teamFilePath != path + ".tsv") return std::string("the team-file path changed");
                        return std::string();
                      }});
  }
}

struct Outcome {
  bool finished = false;
  std::string line;
};

std::wstring Wide(const std::string& text) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

Outcome RunChild(const crafted::CraftedState& state, const std::string& plugin, const std::filesystem::path& folder,
                 int limitSeconds) {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  limits.ProcessMemoryLimit = static_cast<SIZE_T>(state.memoryCeiling);
  limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = static_cast<LONGLONG>(limitSeconds) * 10'000'000;
  if (job == nullptr || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    return {false, "no job object"};
  }
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {false, "no pipe"};
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = Quoted(self) + L" --child " + Quoted(Wide(state.name)) + L" --folder " +
                         Quoted(folder.wstring()) + L" " + Quoted(Wide(plugin));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION child{};
  std::fflush(nullptr);
  const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                      nullptr, &startup, &child);
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    CloseHandle(job);
    return {false, "the child did not start"};
  }
  AssignProcessToJobObject(job, child.hProcess);
  ResumeThread(child.hThread);
  // The child's line is read while it runs, so that a full pipe never holds it up, and what is left once it has
  // ended; never up to the pipe's end, which a process the child started (Wine's desktop, say) may keep open.
  std::string line;
  auto readAvailable = [&] {
    DWORD available = 0;
    while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
      char buffer[4096];
      DWORD got = 0;
      if (!ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
      line.append(buffer, got);
    }
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds * kWallClockFactor);
  bool ended = false;
  while (!ended) {
    readAvailable();
    ended = WaitForSingleObject(child.hProcess, 10) == WAIT_OBJECT_0;
    if (!ended && std::chrono::steady_clock::now() >= deadline) {
      TerminateProcess(child.hProcess, 1);
      WaitForSingleObject(child.hProcess, INFINITE);
      CloseHandle(child.hThread);
      CloseHandle(child.hProcess);
      CloseHandle(readEnd);
      CloseHandle(job);
      return {false, "did not end within " + std::to_string(limitSeconds * kWallClockFactor) + " s"};
    }
  }
  readAvailable();
  DWORD code = 1;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  CloseHandle(readEnd);
  CloseHandle(job);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (code != 0 && code != 1) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
    return {false, std::string("ended with ") + hex + " " + line};
  }
  return {code == 0, line};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> plugins;
  std::string only;
  std::string skip;
  std::string child;
  std::filesystem::path folder;
  int limitSeconds = kDefaultTimeLimitSeconds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--skip" && i + 1 < argc) {
      skip = argv[++i];
    } else if (arg == "--child" && i + 1 < argc) {
      child = argv[++i];
    } else if (arg == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (arg == "--seconds" && i + 1 < argc) {
      limitSeconds = std::atoi(argv[++i]);
    } else {
      plugins.push_back(arg);
    }
  }
  if (plugins.empty()) {
    std::fprintf(stderr, "usage: crafted_state_check [--only NAME] [--skip NAME] [--seconds LIMIT] PLUGIN...\n");
    return 2;
  }
  // The parent makes a folder of its own for the pictures the logo paths name; the child makes the same states in
  // it, but only the one it loads makes its chunk.
  const bool isChild = !child.empty();
  if (!isChild) {
    folder = std::filesystem::temp_directory_path() / ("kv-crafted-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
  }
  std::vector<crafted::CraftedState> states = crafted::MakeCraftedStates(folder.string());
  AddWindowsStates(states, folder);

  if (isChild) {
    for (const crafted::CraftedState& state : states) {
      if (state.name == child) return LoadInChild(state, plugins.front(), folder.filename().string());
    }
    std::printf("problem=no state %s\n", child.c_str());
    return 1;
  }
  if (UnderWine()) {
    std::printf("Under Wine: the job objects' limits are not enforced there; the ceiling is the address-space limit "
                "this process was started under, inherited by each child.\n");
  }
  int failures = 0;
  for (const crafted::CraftedState& state : states) {
    if ((!only.empty() && state.name != only) || state.name == skip) continue;
    for (const std::string& plugin : plugins) {
      const Outcome outcome = RunChild(state, plugin, folder, limitSeconds);
      if (!outcome.finished) ++failures;
      std::printf("%-4s %-18s %-60s %s\n", outcome.finished ? "ok" : "FAIL", state.name.c_str(),
                  std::filesystem::path(plugin).filename().string().c_str(), outcome.line.c_str());
      std::printf("     %s\n", state.input.c_str());
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return failures == 0 ? 0 : 1;
}
