// The host's name reaches the plug-in through each format (CLAP's host record, VST3's IHostApplication in UTF-16)
// and chooses how the project name is cut from the DAW's main window title.
#include <gtest/gtest.h>

#include <cstdlib>

#include "deliverables.h"
#include "xvfb_display.h"

namespace integration {
namespace {

class HostNameTest : public DeliverableTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs it)";
    ASSERT_TRUE(display_.AddOwnWindow("A - B - C.cpr", 900, 700));
    ASSERT_TRUE(display_.AddOwnWindow("Small tool window", 200, 100));
    setenv("DISPLAY", display_.Name().c_str(), 1);
  }
  void TearDown() override { unsetenv("DISPLAY"); }

  // The project name the plug-in took from the window after its first idle steps, told `hostName`.
  std::string ProjectNameUnder(const std::string& hostName) {
    kvhost::HostOptions options = Options();
    options.hostName = hostName;
    Load(options);
    std::string name;
    {
      auto instance = Create();
      RunLoop(250);
      name = SavedState(*instance).projectName;
    }
    module_.reset();
    return name;
  }

  XvfbDisplay display_;
};

TEST_P(HostNameTest, TheHostsNameChoosesTheTitleRule) {
  struct Case {
    const char* host;
    const char* project;
  };
  for (const Case& c : {Case{"Cubase Pro 13", "B - C"}, Case{"Bitwig Studio", "A"}, Case{"KV Integration Host", "C"},
                        Case{"Logic Pro \xC3\xBC\xE2\x99\xAB", "A"}, Case{"", "C"}}) {
    EXPECT_EQ(ProjectNameUnder(c.host), c.project) << "host \"" << c.host << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, HostNameTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()),
                         DeliverableName);

}  // namespace
}  // namespace integration
