// The process's own top-level windows on Windows, with real windows made by the test (run under Wine).
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/main_window.h"
#include "platform/services.h"
#include "platform/win32_windows.h"
#include "win32_test_window.h"

namespace {

using win32_test::TestWindow;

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
  TestWindow hidden(L"kv hidden", 10, 10, 300, 200, false);
  TestWindow minimised(L"kv minimised", 20, 20, 700, 500, true);
  TestWindow maximised(L"kv maximised", 30, 30, 200, 100, true);
  TestWindow untitled(L"", 40, 40, 900, 700, true);
  ShowWindow(minimised.Handle(), SW_MINIMIZE);
  ShowWindow(maximised.Handle(), SW_MAXIMIZE);
  win32_test::PumpMessages();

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
  TestWindow small(L"Small - Tool", 10, 10, 200, 150, true);
  TestWindow project(L"Host - Big Project", 20, 20, 1000, 700, true);
  TestWindow larger(L"", 0, 0, 1200, 900, true);  // larger, but untitled
  ShowWindow(project.Handle(), SW_MINIMIZE);
  win32_test::PumpMessages();
  EXPECT_EQ(platform::FindMainWindowTitle(), "Host - Big Project");

  // Equal areas: the one enumerated first wins (EnumWindows goes top of the Z order first).
  TestWindow twin(L"Twin", 30, 30, 1000, 700, true);
  win32_test::PumpMessages();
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
  TestWindow unicode(snowmanAndClef.c_str(), 10, 10, 300, 300, true);
  std::wstring longTitle(100000, L'\u00e9');  // two UTF-8 bytes each
  TestWindow longOne(longTitle.c_str(), 10, 10, 310, 310, true);
  TestWindow empty(L"", 10, 10, 320, 320, true);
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
  std::atomic<HWND> window{nullptr};
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread hung([&] {
    TestWindow w(L"Hung Thread Window", 10, 10, 640, 480, true);
    window = w.Handle();
    WaitForSingleObject(release, INFINITE);  // no message loop from here on
  });
  while (window.load() == nullptr) Sleep(1);

  const auto start = std::chrono::steady_clock::now();
  const std::vector<platform::TopLevelWindow> windows = platform::ListOwnWin32Windows();
  const auto took = std::chrono::steady_clock::now() - start;
  SetEvent(release);
  hung.join();
  CloseHandle(release);

  const platform::TopLevelWindow* w = FindByTitle(windows, "Hung Thread Window");
  ASSERT_NE(w, nullptr) << "its title is read without a message";
  EXPECT_EQ(Width(w->normalRect), 640);
  // A guard against a hang (a sent WM_GETTEXT waits forever), not a measure of speed.
  EXPECT_LT(took, std::chrono::seconds(20));
}

TEST(Win32Windows, WindowsThatComeAndGoDuringTheLookupAreListedWholeOrNotAtAll) {
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    while (!stop.load()) {
      TestWindow w(L"Short-lived", 10, 10, 120, 90, true);
      win32_test::PumpMessages();
    }
  });
  for (int i = 0; i < 200; ++i) {
    for (const platform::TopLevelWindow& w : platform::ListOwnWin32Windows()) {
      if (w.title == "Short-lived") {
        EXPECT_EQ(Width(w.normalRect), 120);
      }
    }
  }
  stop = true;
  churn.join();
}

}  // namespace
