// The integration tests run the real deliverables in this process: they get a settings folder of their own, so the
// user's language choice and files stay untouched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string config = ::testing::TempDir() + "/korvelin-integration-config";
  std::filesystem::create_directories(config);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("USER", "integration", 1);
  return RUN_ALL_TESTS();
}
