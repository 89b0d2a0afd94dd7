// The Windows integration tests run the real DLLs in this process: they get an application-data folder of their own,
// so the user's language choice stays untouched, and the person's name comes from USERNAME as on Windows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::filesystem::path appData =
      std::filesystem::path(::testing::TempDir()) / ("korvelin-integration-appdata-" + std::to_string(_getpid()));
  std::filesystem::create_directories(appData);
  _wputenv_s(L"APPDATA", appData.c_str());
  _wputenv_s(L"USER", L"");
  _wputenv_s(L"USERNAME", L"integration");
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(appData, ignored);
  return result;
}
