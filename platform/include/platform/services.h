#pragma once
// The operating-system services the plug-in reads: clocks, environment, random draws, the host's windows and the
// desktop's "open" action. The engine reaches them only through Services::Current(), so tests install fakes.
//
// Threads: every call is [thread-safe] except Install(), which tests call while no plug-in instance is live.
// The audio thread calls none of them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A rectangle in screen pixels; right and bottom are exclusive.
struct ScreenRect {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
};

// One top-level window of this process, as the window system shows it.
struct TopLevelWindow {
  std::string title;          // UTF-8; empty when the window has none
  ScreenRect normalRect;      // the restored (not maximised) placement
  bool normalRectKnown = true;
  ScreenRect shownRect;       // where the window is on screen now
  bool maximised = false;
};

class Services {
 public:
  virtual ~Services() = default;

  // Monotonic seconds (nanoseconds / 1e9); only differences mean anything.
  virtual double SteadySeconds() = 0;
  // Seconds since 1970-01-01 00:00 UTC, with the fraction of the precise clock.
  virtual double WallSeconds() = 0;
  // The value of an environment variable, or nothing when it is not set (an empty value is a value).
  virtual std::optional<std::string> GetEnv(const char* name) = 0;
  // One 32-bit draw from the system's nondeterministic random device.
  virtual std::uint32_t Random32() = 0;
  // The top-level windows that belong to this process, in the window system's stacking/enumeration order.
  virtual std::vector<TopLevelWindow> OwnTopLevelWindows() = 0;
  // Hands a file to the desktop's default application. True when the opener was started.
  virtual bool OpenWithDefaultApp(const std::string& path) = 0;
  // The user's interface language as a locale name whose language part comes first ("de_DE.UTF-8", "fr"); empty
  // when unknown. By default the first non-empty of LC_ALL, LC_MESSAGES and LANG (read with GetEnv); Windows asks
  // the system for the user's default UI language.
  virtual std::string UserInterfaceLanguage();

  // The services in force: the real ones unless a test installed others.
  static Services& Current();
  // Installs services for tests; nullptr restores the real ones. The caller keeps ownership and keeps them alive.
  static void Install(Services* services);
  // Changes with every Install(), so that what was cached from one set of services is not taken for the next's.
  static std::uint64_t InstallGeneration();
};

// The real services of the system: on Linux X11 for windows and xdg-open for the desktop; on Windows the Win32 API
// and the shell.
Services& RealServices();

}  // namespace platform
