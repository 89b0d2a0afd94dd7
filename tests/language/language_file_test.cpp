/*
 * Tests the Linux language file on real files. LoadLanguageSetting reads a code from a path into
 * the process-wide LanguageSetting. SaveLanguageSetting stores the choice and writes the file.
 * AppDataFolder and LanguageFilePath build the location from the fake environment in services.env.
 * Most cases first store 9, a value no case expects, so each assertion shows what the call under
 * test stored. A missing, unreadable or odd file reads as the system choice, an empty path leaves
 * the setting as it stands, and a failed save still keeps the choice for the process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "language/language_file.h"
#include "language/language_setting.h"
#include "language/translate.h"
#include "language_test_support.h"

namespace korvelin {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder of its own, removed afterwards.
class LanguageFileTest : public language_test::LanguageTest {
 protected:
  void SetUp() override {
    LanguageTest::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id, suite and test name keep parallel runs and separate tests out of each
    // other's folders; remove_all clears anything left by an earlier run with the same name.
    folder = fs::temp_directory_path() /
             ("kv_language_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // The error_code overload keeps TearDown from throwing when removal fails.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    LanguageTest::TearDown();
  }

  static void WriteFile(const fs::path& path, const std::string& content) {
    // Binary and trunc write the bytes exactly, \r and \0 included, and drop any older, longer
    // content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
  }
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path folder;
};

TEST_F(LanguageFileTest, LoadsOnlyAnExactCode) {
  struct Case {
    std::string content;
    int expected;
  };
  // Only the first line counts, and it must be exactly a code, optionally followed by spaces,
  // tabs, \v, \f or \r. So "it\nde\n" gives 5, while a leading space, upper case, a longer word,
  // an empty first line, an inner space or an embedded NUL gives 0.
  const Case cases[] = {
      {"en\n", 1},      {"de\r\n", 2},      {"es", 3},         {"fr \t\v\f\r\n", 4}, {"it\nde\n", 5},
      {" de\n", 0},     {"DE\n", 0},        {"deutsch\n", 0}, {"system\n", 0},      {"", 0},
      {"\nde\n", 0},    {"d e\n", 0},       {std::string("de\0\n", 4), 0},
  };
  const fs::path file = folder / "language.txt";
  for (const Case& c : cases) {
    // A value that no case expects, so that every case shows its own store.
    LanguageSetting().exchange(9);
    WriteFile(file, c.content);
    LoadLanguageSetting(file.string());
    EXPECT_EQ(LanguageSetting().load(), c.expected) << "'" << c.content << "'";
  }
}

TEST_F(LanguageFileTest, ReadsOnlyTheStartOfARegularFile) {
  const fs::path file = folder / "language.txt";
  struct Case {
    const char* what;
    std::function<void()> make;
    int expected;
  };
  // Huge files are sparse: they cost the disk nothing, but a reader that takes the whole line would read them all.
  auto sparse = [&](const std::string& start) {
    WriteFile(file, start);
    // The file grows to 1 GiB (1 << 30 bytes) without writing any data, so the rest is a hole of
    // zero bytes.
    fs::resize_file(file, std::uintmax_t{1} << 30);
  };
  // "fr\n" is found before the huge rest. "de" with no line end runs on into a gigabyte of zeros,
  // so it is not a code. /dev/zero never ends, and a folder cannot be read as a file.
  const Case cases[] = {
      {"a code, then a huge rest", [&] { sparse("fr\n"); }, kLanguageFrench},
      {"one huge line", [&] { sparse("de"); }, kLanguageSystem},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, kLanguageSystem},
      {"a folder", [&] { fs::create_directory(file); }, kLanguageSystem},
  };
  for (const Case& c : cases) {
    // Each make creates the file anew, and the previous case may have left a folder or a link in
    // its place.
    fs::remove_all(file);
    c.make();
    LanguageSetting().exchange(9);
    LoadLanguageSetting(file.string());
    EXPECT_EQ(LanguageSetting().load(), c.expected) << c.what;
  }
}

TEST_F(LanguageFileTest, MissingOrUnreadableFileReadsAsSystem) {
  LanguageSetting().exchange(kLanguageFrench);
  LoadLanguageSetting((folder / "missing.txt").string());
  EXPECT_EQ(LanguageSetting().load(), kLanguageSystem);

  LanguageSetting().exchange(kLanguageFrench);
  LoadLanguageSetting(folder.string());  // a folder, not a file
  EXPECT_EQ(LanguageSetting().load(), kLanguageSystem);

  LanguageSetting().exchange(kLanguageFrench);
  // With an empty path no file is consulted, so French stays.
  LoadLanguageSetting("");
  EXPECT_EQ(LanguageSetting().load(), kLanguageFrench);
}

TEST_F(LanguageFileTest, SavesTheCodeOrSystemAndReadsItBack) {
  struct Case {
    int value;
    const char* content;
    int stored;
  };
  // Values that are no known code (7, -1) are saved as "system" and stored as 0.
  const Case cases[] = {
      {0, "system\n", 0}, {1, "en\n", 1},     {2, "de\n", 2},      {3, "es\n", 3},
      {4, "fr\n", 4},     {5, "it\n", 5},     {7, "system\n", 0},  {-1, "system\n", 0},
  };
  const fs::path file = folder / "language.txt";
  // The file holds a longer line first: saving replaces it entirely.
  WriteFile(file, "system\nleftover\n");
  for (const Case& c : cases) {
    LanguageSetting().exchange(kLanguageGerman);
    EXPECT_TRUE(SaveLanguageSetting(c.value, file.string())) << c.value;
    EXPECT_EQ(LanguageSetting().load(), c.stored) << c.value;
    EXPECT_EQ(ReadFile(file), c.content) << c.value;

    // Storing 9 before the reload checks what the file gives back, not what the save stored.
    LanguageSetting().exchange(9);
    LoadLanguageSetting(file.string());
    EXPECT_EQ(LanguageSetting().load(), c.stored) << c.value;
  }
}

TEST_F(LanguageFileTest, AppDataFolderFollowsXdgThenHome) {
  struct Case {
    std::optional<std::string> configHome;
    std::optional<std::string> home;
    const char* folder;
  };
  const Case cases[] = {
      {"/cfg", "/home/u", "/cfg/Tarvesk Audio/QV Korvelin Free"},
      {"/cfg", std::nullopt, "/cfg/Tarvesk Audio/QV Korvelin Free"},
      {std::nullopt, "/home/u", "/home/u/.config/Tarvesk Audio/QV Korvelin Free"},
      {"", "/home/u", "/home/u/.config/Tarvesk Audio/QV Korvelin Free"},
      {"relative/config", "/home/u", "/home/u/.config/Tarvesk Audio/QV Korvelin Free"},
      {std::nullopt, std::nullopt, ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // Clearing the map keeps each case from inheriting the previous case's variables.
    services.env.clear();
    if (c.configHome) services.env["XDG_CONFIG_HOME"] = *c.configHome;
    if (c.home) services.env["HOME"] = *c.home;
    EXPECT_EQ(AppDataFolder(), c.folder);
    // The path is the folder plus "/language.txt", or empty when there is no folder.
    const std::string expectedPath = *c.folder == '\0' ? "" : std::string(c.folder) + "/language.txt";
    EXPECT_EQ(LanguageFilePath(), expectedPath);
  }
}

TEST_F(LanguageFileTest, SavingCreatesTheMissingConfigFolderWithItsParents) {
  // HOME names a folder that does not exist, so only the XDG path can work, and the save must
  // create every missing folder down to the product folder.
  services.env["XDG_CONFIG_HOME"] = (folder / "not" / "yet").string();
  services.env["HOME"] = "/nonexistent";
  const std::string path = LanguageFilePath();
  ASSERT_EQ(path, (folder / "not" / "yet" / "Tarvesk Audio" / "QV Korvelin Free" / "language.txt").string());

  EXPECT_TRUE(SaveLanguageSetting(kLanguageFrench, path));
  EXPECT_EQ(ReadFile(path), "fr\n");

  LanguageSetting().exchange(kLanguageSystem);
  LoadLanguageSetting(LanguageFilePath());
  EXPECT_EQ(LanguageSetting().load(), kLanguageFrench);
}

TEST_F(LanguageFileTest, WithoutAFolderTheChoiceHoldsForTheProcessOnly) {
  // Neither XDG_CONFIG_HOME nor HOME is set.
  ASSERT_EQ(LanguageFilePath(), "");
  // The save fails for lack of a path, yet the choice is stored, and Translate already answers in
  // Spanish.
  EXPECT_FALSE(SaveLanguageSetting(kLanguageSpanish, LanguageFilePath()));
  EXPECT_EQ(LanguageSetting().load(), kLanguageSpanish);
  EXPECT_STREQ(Translate("PAUSED"), "EN PAUSA");

  // The editor layout reads the file again: with no path the choice stays.
  LoadLanguageSetting(LanguageFilePath());
  EXPECT_EQ(LanguageSetting().load(), kLanguageSpanish);
}

TEST_F(LanguageFileTest, AFileThatCannotBeWrittenKeepsTheChoiceAndReportsFalse) {
  // The folder that should hold the file is a regular file.
  const fs::path blocker = folder / "blocker";
  WriteFile(blocker, "x");
  // blocker is a regular file, so blocker/language.txt cannot be created.
  EXPECT_FALSE(SaveLanguageSetting(kLanguageItalian, (blocker / "language.txt").string()));
  EXPECT_EQ(LanguageSetting().load(), kLanguageItalian);
  EXPECT_EQ(ReadFile(blocker), "x");
}

TEST_F(LanguageFileTest, AFullDiskLeavesTheOldFileAndTheChoiceHoldsForTheProcess) {
  const fs::path file = folder / "language.txt";
  WriteFile(file, "de\n");
  // The disk is "full" in a child process: no file of it may grow beyond 0 bytes.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // child.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    const bool saved = SaveLanguageSetting(kLanguageItalian, file.string());
    LoadLanguageSetting(file.string());  // as the editor does when it opens again
    const bool choiceHeld = LanguageSetting().load() == kLanguageItalian;
    // _exit leaves the child without running the test framework's exit handlers, and the exit
    // status reports the outcome.
    _exit(!saved && choiceHeld ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save reported success or the choice was lost";
  EXPECT_EQ(ReadFile(file), "de\n");
  // Only language.txt remains, so the failed save left no other file in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "a temporary file was left";
}

TEST_F(LanguageFileTest, AChoiceThatCouldNotBeSavedHoldsUntilASaveSucceeds) {
  // The folder that should hold the file is a regular file.
  const fs::path blocker = folder / "blocker";
  WriteFile(blocker, "x");
  const std::string path = (blocker / "language.txt").string();
  EXPECT_FALSE(SaveLanguageSetting(kLanguageGerman, path));
  // Loading a path that could not be saved keeps German rather than falling back to the system
  // choice.
  LoadLanguageSetting(path);
  EXPECT_EQ(LanguageSetting().load(), kLanguageGerman);

  // Another file is read as usual.
  const fs::path other = folder / "language.txt";
  WriteFile(other, "es\n");
  LoadLanguageSetting(other.string());
  EXPECT_EQ(LanguageSetting().load(), kLanguageSpanish);

  // Once the file can be written, it is the file that counts again.
  fs::remove(blocker);
  // Once blocker is gone, the save can create the folder and the file. The hand-written "it" then
  // wins, so the file decides again.
  EXPECT_TRUE(SaveLanguageSetting(kLanguageFrench, path));
  WriteFile(path, "it\n");
  LoadLanguageSetting(path);
  EXPECT_EQ(LanguageSetting().load(), kLanguageItalian);
}

}  // namespace
}  // namespace korvelin
