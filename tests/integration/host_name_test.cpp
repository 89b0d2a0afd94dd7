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
    ASSERT_TRUE(display_.AddOwnWindow("Small tool window", 200, 100));
    setenv("DISPLAY", display_.Name().c_str(), 1);
  }
  void TearDown() override { unsetenv("DISPLAY"); }

  // The project name the plug-in takes from the main window titled `title`, told `hostName`: the first name it
  // saves (the first idle step polls the title at once).
  std::string ProjectNameUnder(const std::string& hostName, const std::string& title) {
    // Each title gets a window larger than every one before, so it is the main window.
    windowSize_ += 10;
    if (!display_.AddOwnWindow(title, windowSize_, windowSize_)) return "(no window)";
    kvhost::HostOptions options = Options();
    options.hostName = hostName;
    Load(options);
    std::string name;
    {
      auto instance = Create();
      RunLoopUntil([&] { return !(name = SavedState(*instance).projectName).empty(); });
    }
    module_.reset();
    return name;
  }

  testing_support::XvfbDisplay display_;
  int windowSize_ = 700;
};

TEST_P(HostNameTest, TheHostsNameChoosesTheTitleRule) {
  struct Case {
    const char* host;
    const char* title;
    const char* project;
  };
  const Case cases[] = {
      {"Cubase Pro 13", "A - B - C.cpr", "B - C"},
      {"Bitwig Studio", "A - B - C.cpr", "A"},
      {"KV Integration Host", "A - B - C.cpr", "C"},
      {"Logic Pro \xC3\xBC\xE2\x99\xAB", "A - B - C.cpr", "A"},
      {"", "A - B - C.cpr", "C"},
      // The Linux DAWs' own titles, as Ardour 7 and qtractor show them.
      {"Ardour", "*Night Drive - Ardour", "Night Drive"},
      {"Qtractor", "/path/to/Night_Drive.qtr \xE2\x80\x94 Qtractor", "Night_Drive"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProjectNameUnder(c.host, c.title), c.project) << "host \"" << c.host << "\", title \"" << c.title << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, HostNameTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()),
                         DeliverableName);

}  // namespace
}  // namespace integration
