// "language.txt" on Windows (run under Wine): the folder from APPDATA, the file with its CR LF line end, and the
// edge cases of APPDATA (unset, set but empty, not ASCII, a file) and of the file (unreadable, a folder).
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "language/language_file.h"
#include "language/language_setting.h"
#include "language_test_support.h"

namespace korvelin {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// With the fake environment of the language tests.
using LanguageFileWin32Test = language_test::LanguageTest;

TEST_F(LanguageFileWin32Test, TheFolderIsAppDataWithTheVendorAndTheProduct) {
  struct Case {
    std::optional<std::string> appData;
    const char* folder;
  };
  const Case cases[] = {
      {"C:\\Users\\u\\AppData\\Roaming", "C:\\Users\\u\\AppData\\Roaming\\Tarvesk Audio\\QV Korvelin Free"},
      // Set but empty: a folder at the root of the current drive, as the plug-in has always made it.
      {"", "\\Tarvesk Audio\\QV Korvelin Free"},
      {std::nullopt, ""},
  };
  for (const Case& c : cases) {
    services.env.clear();
    if (c.appData) services.env["APPDATA"] = *c.appData;
    services.env["HOME"] = "/home/u";  // Linux's variables play no part here
    services.env["XDG_CONFIG_HOME"] = "/cfg";
    EXPECT_EQ(AppDataFolder(), c.folder);
    EXPECT_EQ(LanguageFilePath(), *c.folder == '\0' ? "" : std::string(c.folder) + "\\language.txt");
  }
}

// With the real environment and files: APPDATA points into a folder of the test.
class RealAppDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Services::Install(nullptr);
    LanguageSetting().exchange(kLanguageSystem);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / (L"kv language " + std::to_wstring(GetCurrentProcessId())) / info->name();
    fs::remove_all(root);
    fs::create_directories(root);
    DWORD size = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    if (size > 0) {
      savedAppData.emplace(size, L'\0');
      GetEnvironmentVariableW(L"APPDATA", savedAppData->data(), size);
      savedAppData->resize(size - 1);
    }
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"APPDATA", savedAppData ? savedAppData->c_str() : nullptr);
    LanguageSetting().exchange(kLanguageSystem);
    std::error_code ignored;
    fs::remove_all(root.parent_path(), ignored);
  }
  void SetAppData(const fs::path& folder) { SetEnvironmentVariableW(L"APPDATA", folder.c_str()); }

  fs::path root;
  std::optional<std::wstring> savedAppData;
};

TEST_F(RealAppDataTest, ANonAsciiAppDataFolderIsMadeAndTheFileEndsWithCrLf) {
  // A user folder named in Japanese, as Windows makes it for such a user; the vendor's folders do not exist yet.
  const fs::path appData = root / L"\u5c71\u7530" / L"AppData" / L"Roaming";
  SetAppData(appData);
  const fs::path expected = appData / L"Tarvesk Audio" / L"QV Korvelin Free" / L"language.txt";
  ASSERT_EQ(LanguageFilePath(), Utf8(expected));

  EXPECT_TRUE(SaveLanguageSetting(kLanguageFrench, LanguageFilePath()));
  EXPECT_EQ(ReadFile(expected), "fr\r\n") << "a text file's line end on Windows";
  LanguageSetting().exchange(kLanguageSystem);
  LoadLanguageSetting(LanguageFilePath());
  EXPECT_EQ(LanguageSetting().load(), kLanguageFrench);

  EXPECT_TRUE(SaveLanguageSetting(kLanguageSystem, LanguageFilePath()));
  EXPECT_EQ(ReadFile(expected), "system\r\n");

  // A file written by hand with a bare line feed, or none, reads the same.
  for (const char* content : {"it\n", "it", "it\r\n", "it \t\r\n"}) {
    std::ofstream(expected, std::ios::binary | std::ios::trunc) << content;
    LanguageSetting().exchange(kLanguageSystem);
    LoadLanguageSetting(LanguageFilePath());
    EXPECT_EQ(LanguageSetting().load(), kLanguageItalian) << content;
  }
}

TEST_F(RealAppDataTest, AnAppDataThatIsAFileLeavesTheChoiceForTheProcessAndWritesNothing) {
  const fs::path notAFolder = root / L"AppData";
  std::ofstream(notAFolder) << "x";
  SetAppData(notAFolder);
  EXPECT_FALSE(SaveLanguageSetting(kLanguageGerman, LanguageFilePath()));
  EXPECT_EQ(LanguageSetting().load(), kLanguageGerman);
  LoadLanguageSetting(LanguageFilePath());  // the editor reads the file again when it opens
  EXPECT_EQ(LanguageSetting().load(), kLanguageGerman);
  EXPECT_EQ(ReadFile(notAFolder), "x");
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

TEST_F(RealAppDataTest, AnUnreadableFileOrAFolderReadsAsFollowTheSystem) {
  SetAppData(root);
  const fs::path file = root / L"Tarvesk Audio" / L"QV Korvelin Free" / L"language.txt";
  ASSERT_TRUE(SaveLanguageSetting(kLanguageGerman, LanguageFilePath()));

  // Another program holds the file open and shares it with nobody.
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  LanguageSetting().exchange(kLanguageFrench);
  LoadLanguageSetting(LanguageFilePath());
  EXPECT_EQ(LanguageSetting().load(), kLanguageSystem);
  CloseHandle(held);

  fs::remove(file);
  fs::create_directory(file);
  LanguageSetting().exchange(kLanguageFrench);
  LoadLanguageSetting(LanguageFilePath());
  EXPECT_EQ(LanguageSetting().load(), kLanguageSystem);
}

TEST_F(RealAppDataTest, AnAppDataSetButEmptyIsTakenAsItStands) {
  // Through the real environment: an empty value is set, not missing (only the error code tells them apart).
  SetEnvironmentVariableW(L"APPDATA", L"");
  EXPECT_EQ(AppDataFolder(), "\\Tarvesk Audio\\QV Korvelin Free");
  SetEnvironmentVariableW(L"APPDATA", nullptr);
  EXPECT_EQ(AppDataFolder(), "");
}

}  // namespace
}  // namespace korvelin
