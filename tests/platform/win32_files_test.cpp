// UTF-8 paths opened as UTF-16 on Windows (run under Wine): files and folders outside every code page, paths that
// are not UTF-8, devices and folders where a file is expected, and the one-step replacement.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class Win32Files : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / (L"kv files \u65e5\u672c " + std::to_wstring(GetCurrentProcessId()));
    root /= info->name();
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root.parent_path(), ignored);
  }
  static std::string ReadWide(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path root;
};

TEST_F(Win32Files, NonAsciiPathsAreCreatedWrittenAndReadAsThemselves) {
  // A logo in a Japanese folder, a team file with accents, an album with a character beyond the BMP.
  const fs::path folder = root / L"\u30ed\u30b4" / L"\u00c9quipe" / L"Album \U0001F3B5";
  ASSERT_TRUE(platform::CreateFolders(Utf8(folder))) << "missing parents are made";
  EXPECT_TRUE(fs::is_directory(folder)) << "under their own names";
  EXPECT_TRUE(platform::CreateFolders(Utf8(folder))) << "an existing folder is fine";

  const fs::path file = folder / L"Gr\u00fc\u00dfe.png";
  ASSERT_TRUE(platform::ReplaceFile(Utf8(file), std::string("\x89PNG\r\n\x1A\n", 8)));
  EXPECT_EQ(ReadWide(file), std::string("\x89PNG\r\n\x1A\n", 8)) << "written byte for byte";
  EXPECT_TRUE(platform::IsRegularFile(Utf8(file)));

  std::string content;
  ASSERT_TRUE(platform::ReadWholeFile(Utf8(file), content, 1 << 20));
  EXPECT_EQ(content.size(), 8u);
  std::string start;
  ASSERT_TRUE(platform::ReadFileStart(Utf8(file), 4, start));
  EXPECT_EQ(start, "\x89PNG");

  platform::UniqueFile opened = platform::OpenFileUtf8(Utf8(file), "rb");
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(std::fgetc(opened.get()), 0x89);
}

TEST_F(Win32Files, PathsThatAreNotUtf8OpenNothingAndMakeNothing) {
  const std::string base = Utf8(root) + "\\";
  const std::string bad[] = {
      base + "bad\xC3(.txt",           // a lead byte without its continuation
      base + "overlong\xC0\xAF.txt",   // an overlong '/'
      base + "surrogate\xED\xA0\x80",  // an encoded UTF-16 surrogate
      base + "cut\xE2\x82",            // cut short at the end
      base + std::string("nul\0.txt", 8),
  };
  for (const std::string& path : bad) {
    std::string content = "untouched";
    EXPECT_EQ(platform::OpenFileUtf8(path, "wb"), nullptr);
    EXPECT_FALSE(platform::ReplaceFile(path, "x"));
    EXPECT_FALSE(platform::CreateFolders(path));
    EXPECT_FALSE(platform::IsRegularFile(path));
    EXPECT_FALSE(platform::ReadWholeFile(path, content, 100));
    EXPECT_EQ(content, "untouched");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 0) << "nothing was made";
}

TEST_F(Win32Files, OnlyFilesOnADiskAreReadAndOnlyWithinTheLimit) {
  const fs::path file = root / L"big.bin";
  std::ofstream(file, std::ios::binary) << std::string(20000, 'x');
  std::string content = "untouched";
  EXPECT_TRUE(platform::ReadWholeFile(Utf8(file), content, 20000));
  EXPECT_EQ(content.size(), 20000u);
  content = "untouched";
  EXPECT_FALSE(platform::ReadWholeFile(Utf8(file), content, 19999));
  for (const std::string& notAFile : {Utf8(root), std::string("NUL"), std::string("CON"), std::string("\\\\.\\NUL"),
                                      std::string("\\\\.\\pipe\\kv-no-such-pipe"), Utf8(root / L"missing"),
                                      std::string()}) {
    EXPECT_FALSE(platform::ReadWholeFile(notAFile, content, 1 << 20)) << notAFile;
    EXPECT_FALSE(platform::ReadFileStart(notAFile, 64, content)) << notAFile;
    EXPECT_FALSE(platform::IsRegularFile(notAFile)) << notAFile;
  }
  EXPECT_EQ(content, "untouched");
}

TEST_F(Win32Files, ReplacingIsOneStepAndAFailureKeepsTheOldFile) {
  const fs::path file = root / L"language.txt";
  ASSERT_TRUE(platform::ReplaceFile(Utf8(file), "system\r\nleftover\r\n"));
  ASSERT_TRUE(platform::ReplaceFile(Utf8(file), "de\r\n"));
  EXPECT_EQ(ReadWide(file), "de\r\n");

  // Another program holds the file open without sharing it: the replacement fails and the old content stays.
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(platform::ReplaceFile(Utf8(file), "fr\r\n"));
  CloseHandle(held);
  EXPECT_EQ(ReadWide(file), "de\r\n");

  // A folder where the file's folder should be: nothing is written.
  std::ofstream(root / L"blocker") << "x";
  EXPECT_FALSE(platform::ReplaceFile(Utf8(root / L"blocker" / L"language.txt"), "it\r\n"));
  EXPECT_FALSE(platform::CreateFolders(Utf8(root / L"blocker" / L"sub")));
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2) << "no temporary file was left";
}

}  // namespace
