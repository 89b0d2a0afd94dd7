// The project name from the host's main window on Windows, through the real DLLs under the host library, with the
// windows made by the test in its own process as a DAW's are: the largest own window wins, visible or not, a
// minimised one measured by its restored rectangle and a maximised one by its window rectangle; untitled windows and
// other programs' windows do not count; titles come as UTF-16 of any length, 0 and 100,000 units included; windows
// that die during the lookup and a window whose thread hangs neither crash nor stall the host's thread.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "deliverables.h"
#include "own_windows.h"

namespace integration {
namespace {

using winintegration::OwnWindow;
using Show = OwnWindow::Show;

struct WindowSpec {
  std::wstring title;
  int width;
  int height;
  Show show;
};

struct TitleCase {
  const char* what;
  std::vector<WindowSpec> windows;
  std::string expected;  // UTF-8
};

class WindowTitleWindowsTest : public DeliverableTest {
 protected:
  // Makes the windows, then a fresh instance, and runs the host's loop until its project name is `expected`.
  // The lookup is shared by the module's instances for 2 s, so a name from the previous case may come first.
  ::testing::AssertionResult NameBecomes(const std::string& expected) {
    auto instance = Create();
    std::string last;
    const bool named = RunLoopUntil([&] {
      last = SavedState(*instance).projectName;
      return last == expected;
    });
    if (named) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the project name is \"" << last.substr(0, 80) << "\" ("
                                         << last.size() << " bytes), not \"" << expected.substr(0, 80) << "\" ("
                                         << expected.size() << " bytes)";
  }
};

TEST_P(WindowTitleWindowsTest, TheLargestOwnWindowByTheRulesNamesTheProject) {
  const std::wstring longTitle = L"Host - " + std::wstring(100'000 - 7, L'\u00FC');
  std::string longName;
  for (int i = 0; i < 100'000 - 7; ++i) longName += "\xC3\xBC";
  const TitleCase cases[] = {
      {"a minimised window counts with its restored rectangle",
       {{L"Host - Small Visible", 800, 500, Show::kNormal}, {L"Host - Large Minimised", 1000, 700, Show::kMinimised}},
       "Large Minimised"},
      {"a maximised window counts with its window rectangle (the work area), not its restored one",
       {{L"Host - Restored Larger", 1000, 700, Show::kNormal}, {L"Host - Maximised", 300, 200, Show::kMaximised}},
       "Maximised"},
      {"a hidden window counts",
       {{L"Host - Visible", 800, 500, Show::kNormal}, {L"Host - Hidden", 900, 600, Show::kHidden}},
       "Hidden"},
      {"an untitled (0 units) window does not count",
       {{L"", 1200, 800, Show::kNormal}, {L"Host - Titled", 800, 500, Show::kNormal}},
       "Titled"},
      {"UTF-16 becomes UTF-8, a surrogate pair included",
       {{L"Host - Caf\u00E9 \U0001F3B5 \u65E5\u672C", 900, 600, Show::kNormal}},
       "Caf\xC3\xA9 \xF0\x9F\x8E\xB5 \xE6\x97\xA5\xE6\x9C\xAC"},
      {"a title of 100,000 units is read whole", {{longTitle, 900, 600, Show::kNormal}}, longName},
  };
  Load();
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<OwnWindow>> windows;
    for (const WindowSpec& w : c.windows) {
      windows.push_back(std::make_unique<OwnWindow>(w.title, w.width, w.height, w.show));
      ASSERT_NE(windows.back()->Handle(), nullptr);
    }
    EXPECT_TRUE(NameBecomes(c.expected));
  }
}

TEST_P(WindowTitleWindowsTest, AnotherProgramsLargerWindowIsNotTheHosts) {
  Load();
  OwnWindow own(L"Host - Own Song", 700, 400, Show::kNormal);
  // Notepad of Wine's (or Windows') own folder, maximised: larger, titled, and another process's.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMAXIMIZED;
  PROCESS_INFORMATION other{};
  std::wstring command = L"notepad.exe";
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &other));
  WaitForInputIdle(other.hProcess, 20000);
  EXPECT_TRUE(NameBecomes("Own Song"));
  TerminateProcess(other.hProcess, 0);
  WaitForSingleObject(other.hProcess, 20000);
  CloseHandle(other.hThread);
  CloseHandle(other.hProcess);
}

TEST_P(WindowTitleWindowsTest, WindowsDyingDuringTheLookupNeitherCrashNorWin) {
  Load();
  OwnWindow main(L"Host - Stable Main", 900, 600, Show::kNormal);
  {
    // Larger windows than the main one, each alive for a moment only: a lookup meets some of them half gone.
    winintegration::WindowChurn churn(L"Host - Churn", 1100, 800);
    auto instance = Create();
    // Long enough for two lookups (one per 2 s) to meet the churn.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunLoopUntil([&] {
      return churn.Made() > 100 && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(2500);
    }));
    const std::string name = SavedState(*instance).projectName;
    EXPECT_TRUE(name.empty() || name == "Stable Main" || name == "Churn") << name;
  }
  EXPECT_TRUE(NameBecomes("Stable Main"));
}

TEST_P(WindowTitleWindowsTest, AWindowWhoseThreadHangsDoesNotStallTheHostsThread) {
  Load();
  OwnWindow main(L"Host - Main Window", 700, 400, Show::kNormal);
  // The largest window's title must be read without a message to its thread: WM_GETTEXT would keep the host's thread
  // waiting for as long as the window's thread hangs (here until the end of the test, a minute at most).
  winintegration::HungWindow hung(L"Host - Hung Window", 900, 600);
  auto instance = Create();
  bool hungWhenNamed = false;
  EXPECT_TRUE(RunLoopUntil([&] {
    hungWhenNamed = !hung.Answering();
    return SavedState(*instance).projectName == "Hung Window";
  }));
  EXPECT_TRUE(hungWhenNamed) << "the lookup waited for the hung window's thread";
}

INSTANTIATE_TEST_SUITE_P(Formats, WindowTitleWindowsTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()),
                         DeliverableName);

}  // namespace
}  // namespace integration
