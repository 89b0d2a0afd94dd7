/*
 * Checks folder creation and ReadWholeFile on POSIX. Nested folders are made, and may already
 * exist. A file is read only when it is regular and no larger than the limit.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"

namespace {

TEST(Files, ReadsRegularFilesOnlyAndWithinTheLimit) {
  std::string dir = ::testing::TempDir() + "/kv-files-test/a/b/c";
  ASSERT_TRUE(platform::CreateFolders(dir));
  ASSERT_TRUE(platform::CreateFolders(dir));  // existing is fine
  std::string path = dir + "/Grüße.bin";
  std::ofstream(path, std::ios::binary) << std::string(20000, 'x');
  std::string content = "untouched";
  EXPECT_TRUE(platform::ReadWholeFile(path, content, 1 << 20));
  EXPECT_EQ(content.size(), 20000u);
  content = "untouched";
  // 19999 is one byte below the file's size; every failing read leaves `content` as it was.
  EXPECT_FALSE(platform::ReadWholeFile(path, content, 19999));
  EXPECT_FALSE(platform::ReadWholeFile(dir, content, 1 << 20));
  EXPECT_FALSE(platform::ReadWholeFile("/dev/zero", content, 1 << 20));
  EXPECT_FALSE(platform::ReadWholeFile(dir + "/missing", content, 1 << 20));
  EXPECT_FALSE(platform::ReadWholeFile("", content, 1 << 20));
  EXPECT_EQ(content, "untouched");
}

}  // namespace
