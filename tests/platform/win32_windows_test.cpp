// The process's own top-level windows on Windows, with real windows made by the test (run under Wine).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "own_windows.h"
#include "platform/main_window.h"
#include "platform/services.h"
#include "platform/win32_windows.h"

namespace {

using winintegration::HungWindow;
using winintegration::OwnWindow;
using winintegration::WindowChurn;
using Show = winintegration::OwnWindow::Show;

// Lets the window system's answers to a show or a resize arrive.
void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Wine may apply a maximise only once the X server has answered (Windows does it at once): handles messages until
// the window shows more than its restored area, or 10 s have passed (a guard, not a measure).
void WaitUntilShownLarger(HWND window, LONG area) {
  for (int i = 0; i < 1000; ++i) {
    PumpMessages();
    RECT r{};
    GetWindowRect(window, &r);
    if ((r.right - r.left) * (r.bottom - r.top) > area) return;
    Sleep(10);
  }
}

const platform::TopLevelWindow* FindByTitle(const std::vector<platform::TopLevelWindow>& windows,
                                            const std::string& title) {
  for (const platform::TopLevelWindow& w : windows) {
    if (w.title == title) return &w;
  }
  return nullptr;
}

std::int64_t Width(const platform::ScreenRect& r) { return r.right - r.left; }
std::int64_t Height(const platform::ScreenRect& r) { return r.bottom - r.top; }

TEST(Win32Windows, ListsThisProcesssWindowsVisibleOrNotWithRestoredAndShownRectangles) {
  OwnWindow hidden(L"kv hidden", 300, 200, Show::kHidden);
  OwnWindow minimised(L"kv minimised", 700, 500, Show::kMinimised);
  // Shown first, then maximised: under Wine without a window manager a window shown maximised at once keeps its
  // restored size on the screen.
  OwnWindow maximised(L"kv maximised", 200, 100, Show::kNormal);
  ShowWindow(maximised.Handle(), SW_MAXIMIZE);
  OwnWindow untitled(L"", 900, 700, Show::kNormal);
  WaitUntilShownLarger(maximised.Handle(), 200 * 100);

  const std::vector<platform::TopLevelWindow> windows = platform::ListOwnWin32Windows();
  const platform::TopLevelWindow* h = FindByTitle(windows, "kv hidden");
  const platform::TopLevelWindow* mi = FindByTitle(windows, "kv minimised");
  const platform::TopLevelWindow* ma = FindByTitle(windows, "kv maximised");
  ASSERT_NE(h, nullptr) << "a hidden window is listed too";
  ASSERT_NE(mi, nullptr);
  ASSERT_NE(ma, nullptr);

  EXPECT_EQ(Width(h->normalRect), 300);
  EXPECT_EQ(Height(h->normalRect), 200);
  EXPECT_FALSE(h->maximised);

  // A minimised window keeps its restored placement, whatever rectangle it shows now (-32000 on Windows).
  EXPECT_TRUE(mi->normalRectKnown);
  EXPECT_EQ(Width(mi->normalRect), 700);
  EXPECT_EQ(Height(mi->normalRect), 500);
  EXPECT_FALSE(mi->maximised);

  // A maximised one is measured as shown: larger than its restored 200 x 100.
  EXPECT_TRUE(ma->maximised);
  EXPECT_EQ(Width(ma->normalRect), 200);
  EXPECT_GT(Width(ma->shownRect) * Height(ma->shownRect), 200 * 100);

  // The untitled window is listed without a title and never chosen.
  bool untitledListed = false;
  for (const platform::TopLevelWindow& w : windows) untitledListed |= w.title.empty() && Width(w.normalRect) == 900;
  EXPECT_TRUE(untitledListed);
}

TEST(Win32Windows, TheMainWindowIsTheLargestTitledOneAMinimisedOneByItsRestoredSize) {
  OwnWindow small(L"Small - Tool", 200, 150, Show::kNormal);
  OwnWindow project(L"Host - Big Project", 1000, 700, Show::kMinimised);
  OwnWindow larger(L"", 1200, 900, Show::kNormal);  // larger, but untitled
  PumpMessages();
  EXPECT_EQ(platform::FindMainWindowTitle(), "Host - Big Project");

  // Equal areas: the one enumerated first wins (EnumWindows goes top of the Z order first).
  OwnWindow twin(L"Twin", 1000, 700, Show::kNormal);
  PumpMessages();
  std::vector<platform::TopLevelWindow> windows = platform::ListOwnWin32Windows();
  const int chosen = platform::ChooseMainWindow(windows);
  ASSERT_GE(chosen, 0);
  std::string firstOfEqual;
  for (const platform::TopLevelWindow& w : windows) {
    if (w.title == "Twin" || w.title == "Host - Big Project") {
      firstOfEqual = w.title;
      break;
    }
  }
  EXPECT_EQ(windows[static_cast<std::size_t>(chosen)].title, firstOfEqual);
}

TEST(Win32Windows, TitlesAreUtf16MadeUtf8FromEmptyToOneHundredThousandUnits) {
  const std::wstring snowmanAndClef = L"Gr\u00fc\u00dfe \u2603 \U0001D11E";  // a surrogate pair among them
  OwnWindow unicode(snowmanAndClef, 300, 300, Show::kNormal);
  const std::wstring longTitle(100000, L'\u00e9');  // two UTF-8 bytes each
  OwnWindow longOne(longTitle, 310, 310, Show::kNormal);
  OwnWindow empty(L"", 320, 320, Show::kNormal);
  const std::vector<platform::TopLevelWindow> windows = platform::ListOwnWin32Windows();

  EXPECT_NE(FindByTitle(windows, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x98\x83 \xF0\x9D\x84\x9E"), nullptr);
  bool longFound = false;
  for (const platform::TopLevelWindow& w : windows) {
    if (w.title.size() == 200000 && w.title.compare(0, 2, "\xC3\xA9") == 0) longFound = true;
  }
  EXPECT_TRUE(longFound) << "a title of 100,000 UTF-16 units comes back whole";
}

TEST(Win32Windows, OnlyThisProcesssWindowsCount) {
  // Another process's window (Wine's and Windows' own Notepad) is never listed.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  wchar_t command[] = L"notepad.exe";
  ASSERT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  HWND other = nullptr;
  for (int i = 0; i < 2000 && other == nullptr; ++i) {
    other = FindWindowW(L"Notepad", nullptr);
    if (other == nullptr) Sleep(10);
  }
  ASSERT_NE(other, nullptr) << "Notepad made no window";
  wchar_t otherTitle[256] = {};
  GetWindowTextW(other, otherTitle, 256);

  for (const platform::TopLevelWindow& w : platform::ListOwnWin32Windows()) {
    EXPECT_NE(w.title, "Untitled - Notepad");
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_NE(otherTitle[0], L'\0') << "the other window has a title, so its absence above means something";
}

TEST(Win32Windows, AHungWindowOfAnotherThreadDoesNotStallTheLookup) {
  // The host's other thread made a window and stopped answering messages.
  HungWindow hung(L"Hung Thread Window", 640, 480);
  const auto start = std::chrono::steady_clock::now();
  const std::vector<platform::TopLevelWindow> windows = platform::ListOwnWin32Windows();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(hung.Answering()) << "the window hung throughout";

  const platform::TopLevelWindow* w = FindByTitle(windows, "Hung Thread Window");
  ASSERT_NE(w, nullptr) << "its title is read without a message";
  EXPECT_EQ(Width(w->normalRect), 640);
  // A guard against a hang (a sent WM_GETTEXT waits for the window), not a measure of speed.
  EXPECT_LT(took, std::chrono::seconds(20));
}

TEST(Win32Windows, WindowsThatComeAndGoDuringTheLookupAreListedWholeOrNotAtAll) {
  WindowChurn churn(L"Short-lived", 120, 90);
  for (int i = 0; i < 200; ++i) {
    for (const platform::TopLevelWindow& w : platform::ListOwnWin32Windows()) {
      if (w.title == "Short-lived") {
        EXPECT_EQ(Width(w.normalRect), 120);
      }
    }
  }
  EXPECT_GT(churn.Made(), 0);
}

}  // namespace
