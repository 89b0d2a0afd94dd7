// The real Windows services under Wine: clocks, the wide environment, random draws, the user's UI language and the
// shell's "open".
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/services.h"
#include "threads_win32.h"

namespace {

platform::Services& Real() { return platform::RealServices(); }

TEST(Win32Services, TheClocksAreTheSystemsWithTheirFractions) {
  const double wall = Real().WallSeconds();
  const auto now = static_cast<double>(std::time(nullptr));
  EXPECT_NEAR(wall, now, 2.0);
  // The precise clock has a fraction; two readings in a row are never before each other.
  bool fraction = false;
  for (int i = 0; i < 20 && !fraction; ++i) fraction = Real().WallSeconds() != static_cast<double>(std::time(nullptr));
  EXPECT_TRUE(fraction);

  const double a = Real().SteadySeconds();
  Sleep(20);
  const double b = Real().SteadySeconds();
  EXPECT_GT(b - a, 0.015);
  EXPECT_LT(b - a, 5.0);  // a guard against a wrong unit, not a measure of speed
}

TEST(Win32Services, TheEnvironmentComesThroughTheWideApiAsUtf8) {
  SetEnvironmentVariableW(L"KV_TEST_UNSET", nullptr);
  EXPECT_EQ(Real().GetEnv("KV_TEST_UNSET"), std::nullopt);

  SetEnvironmentVariableW(L"KV_TEST_EMPTY", L"");
  EXPECT_EQ(Real().GetEnv("KV_TEST_EMPTY"), std::optional<std::string>(""))
      << "a variable set to an empty text is set";

  // A folder outside every code page, and a value longer than the first buffer.
  SetEnvironmentVariableW(L"KV_TEST_WIDE", L"C:\\Users\\\u5c71\u7530\\AppData\\Roaming \U0001F3B5");
  EXPECT_EQ(Real().GetEnv("KV_TEST_WIDE"),
            std::optional<std::string>("C:\\Users\\\xE5\xB1\xB1\xE7\x94\xB0\\AppData\\Roaming \xF0\x9F\x8E\xB5"));
  const std::wstring longValue(5000, L'x');
  SetEnvironmentVariableW(L"KV_TEST_LONG", longValue.c_str());
  EXPECT_EQ(Real().GetEnv("KV_TEST_LONG"), std::optional<std::string>(std::string(5000, 'x')));

  EXPECT_EQ(Real().GetEnv("KV_TEST_\xFF"), std::nullopt) << "a name that is not UTF-8 names nothing";
  for (const wchar_t* name : {L"KV_TEST_EMPTY", L"KV_TEST_WIDE", L"KV_TEST_LONG"}) {
    SetEnvironmentVariableW(name, nullptr);
  }
}

TEST(Win32Services, RandomDrawsComeFromTheSystem) {
  std::set<std::uint32_t> draws;
  for (int i = 0; i < 16; ++i) draws.insert(Real().Random32());
  EXPECT_GT(draws.size(), 14u);
}

// Run by ctest once per LANG (tests/platform/CMakeLists.txt) with the code Wine should report; in the whole-program
// run only the shape of the answer is checked.
TEST(Win32Services, TheUserInterfaceLanguageFollowsTheSystem) {
  const std::string language = Real().UserInterfaceLanguage();
  const char* expected = std::getenv("KV_EXPECT_UI_LANGUAGE");
  if (expected != nullptr) {
    EXPECT_EQ(language, expected) << "LANG=" << (std::getenv("LANG") ? std::getenv("LANG") : "(unset)");
  } else {
    const std::set<std::string> known = {"", "en", "de", "es", "fr", "it"};
    EXPECT_TRUE(known.count(language)) << language;
  }
}

using testing_support::ThreadsOfThisProcess;

// The windows of other processes whose title contains `part`.
std::set<HWND> OthersWindowsTitled(const std::wstring& part) {
  struct Search {
    std::wstring part;
    std::set<HWND> found;
  } search{part, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t title[512] = {};
        GetWindowTextW(window, title, 512);
        if (process != GetCurrentProcessId() && std::wstring(title).find(s->part) != std::wstring::npos) {
          s->found.insert(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A file type of the test's own whose "open" runs the system's Notepad, registered while it lives. A fresh Wine
// prefix associates no file type with a Windows program (Wine hands .txt or .xlsx to the Linux desktop), so the test
// makes the association a Windows machine has for its tables. It registers the type for the user, as an installer
// without administrator rights would; Wine 8 reads file types from the machine's classes only (it does not merge the
// user's into HKEY_CLASSES_ROOT as Windows does), so the type goes there too where that may be written.
class TestFileType {
 public:
  explicit TestFileType(const wchar_t* extension) : extension_(extension) {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring command = L"\"" + std::wstring(system) + L"\\notepad.exe\" \"%1\"";
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      RegSetKeyValueW(root, (L"Software\\Classes\\" + extension_).c_str(), nullptr, REG_SZ, kTypeName,
                      sizeof kTypeName);
      RegSetKeyValueW(root, (std::wstring(L"Software\\Classes\\") + kTypeName + L"\\shell\\open\\command").c_str(),
                      nullptr, REG_SZ, command.c_str(), static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    }
  }
  ~TestFileType() {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      RegDeleteTreeW(root, (L"Software\\Classes\\" + extension_).c_str());
      RegDeleteTreeW(root, (std::wstring(L"Software\\Classes\\") + kTypeName).c_str());
    }
  }
  TestFileType(const TestFileType&) = delete;
  TestFileType& operator=(const TestFileType&) = delete;

 private:
  static constexpr wchar_t kTypeName[] = L"KvTestAlbumTable";
  std::wstring extension_;
};

TEST(Win32Services, OpenHandsTheFileToItsApplicationAndLeavesNoThreadBehind) {
  // An album table as a Windows machine has one: a spreadsheet whose name is not ASCII.
  TestFileType type(L".xlsx");
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / L"kv album \u00e9t\u00e9 \u65e5\u672c.xlsx";
  std::ofstream(file) << "song\n";
  const std::set<DWORD> before = ThreadsOfThisProcess();

  const std::u8string path = file.u8string();
  ASSERT_TRUE(Real().OpenWithDefaultApp(std::string(path.begin(), path.end())));

  // The type's application shows the file in a process of its own.
  std::set<HWND> opened;
  for (int i = 0; i < 2000 && opened.empty(); ++i) {
    opened = OthersWindowsTitled(L"kv album \u00e9t\u00e9");
    if (opened.empty()) Sleep(10);
  }
  EXPECT_FALSE(opened.empty()) << "no application window shows the file";
  for (HWND window : opened) PostMessageW(window, WM_CLOSE, 0, 0);

  std::set<DWORD> after = ThreadsOfThisProcess();
  for (int i = 0; i < 500 && after.size() > before.size(); ++i) {  // threads still on their way out
    Sleep(10);
    after = ThreadsOfThisProcess();
  }
  for (DWORD thread : after) EXPECT_TRUE(before.count(thread)) << "thread " << thread << " was left behind";
  std::filesystem::remove(file);
}

TEST(Win32Services, OpenRefusesPathsThatNameNoFile) {
  EXPECT_FALSE(Real().OpenWithDefaultApp(""));
  EXPECT_FALSE(Real().OpenWithDefaultApp("C:\\album\xC3(.xlsx")) << "not UTF-8";
  EXPECT_FALSE(Real().OpenWithDefaultApp("C:\\no such folder\\album.xlsx"));
}

}  // namespace
