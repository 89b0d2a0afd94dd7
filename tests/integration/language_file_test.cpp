// A language file that is no small plain file (a FIFO, a link to /dev/zero, a huge one-line file) must not hold up
// or swell the creation of an instance. Each case runs the host tool in a child process: it loads the real
// deliverable and creates its instances with the file in its config folder, under a deadline that only guards
// against a hang; its peak memory is measured from outside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "child_process.h"
#include "deliverables.h"

namespace integration {
namespace {

namespace fs = std::filesystem;

constexpr long kMemoryCeilingKilobytes = 200 * 1024;

class LanguageFileInstanceTest : public ::testing::TestWithParam<Deliverable> {
 protected:
  void SetUp() override {
    configHome_ = fs::path(::testing::TempDir()) /
                  ("kv_language_instance_" + std::to_string(getpid()) + "_" + GetParam().label);
    fs::remove_all(configHome_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(configHome_, ignored);
  }

  // The language file's place under configHome_, its folders made.
  fs::path LanguageFile() const {
    const fs::path folder = configHome_ / "Tarvesk Audio" / "QV Korvelin Free";
    fs::create_directories(folder);
    return folder / "language.txt";
  }

  testing_support::ChildRun CreateInstancesInChild() const {
    testing_support::ChildLimits limits;
    limits.deadline = std::chrono::seconds(60);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // A plain build fails fast instead of filling the machine's memory.
    limits.addressSpaceBytes = std::uint64_t{4} << 30;
#endif
    return testing_support::RunChild({KV_PLUGIN_HOST_PATH, "--quiet-log", "--blocks", "1", GetParam().path},
                                     {{"XDG_CONFIG_HOME", configHome_.string()}}, limits);
  }

  fs::path configHome_;
};

TEST_P(LanguageFileInstanceTest, AFileThatIsNoSmallPlainFileIsIgnoredAtOnce) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a plain file", [](const fs::path& p) { std::ofstream(p) << "de\n"; }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      // Sparse: one line of 1 GiB that costs the disk nothing.
      {"a 1 GiB one-line file",
       [](const fs::path& p) {
         std::ofstream(p) << "de";
         fs::resize_file(p, std::uintmax_t{1} << 30);
       }},
  };
  for (const Case& c : cases) {
    fs::remove_all(configHome_);
    c.make(LanguageFile());
    const testing_support::ChildRun run = CreateInstancesInChild();
    ASSERT_TRUE(run.started) << c.what;
    EXPECT_TRUE(run.finishedInTime) << c.what << ": instance creation did not finish";
    EXPECT_TRUE(run.exited && run.exitCode == 0) << c.what << "\n" << run.output;
    EXPECT_LT(run.peakRssKilobytes, kMemoryCeilingKilobytes) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, LanguageFileInstanceTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()),
                         DeliverableName);

}  // namespace
}  // namespace integration
