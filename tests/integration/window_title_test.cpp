// The project name from the DAW's main window, through the real deliverables on a private X server: titles in the
// encodings X clients use, many instances beside a busy desktop on one kept connection, the window system asked on
// the plug-in's title thread only (never on the host's threads or the wrapper's idle thread, never through libXau;
// ThreadSanitizer watches the host's own connects beside it), and a host that offers its run loop only through the
// editor's frame, as Ardour 7 does.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "deliverables.h"
#include "process_info.h"
#include "x11_parent.h"
#include "x_client_calls.h"
#include "xvfb_display.h"

namespace integration {
namespace {

using testing_support::WindowSpec;

class WindowTitleTest : public DeliverableTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs it)";
    setenv("DISPLAY", display_.Name().c_str(), 1);
  }
  void TearDown() override { unsetenv("DISPLAY"); }

  testing_support::XvfbDisplay display_;
};

TEST_P(WindowTitleTest, ALatin1TitleIsSavedAsUtf8AndCompoundTextIsIgnored) {
  WindowSpec latin1;
  latin1.width = 900;
  latin1.height = 600;
  latin1.wmName = "Host - Caf\xE9 \xBD";
  WindowSpec compound;
  compound.width = 1000;  // the larger window, but its title is of no encoding we read
  compound.height = 700;
  compound.wmName = "Host - Compound";
  compound.wmNameType = "COMPOUND_TEXT";
  ASSERT_TRUE(display_.AddWindow(latin1));
  ASSERT_TRUE(display_.AddWindow(compound));
  display_.Sync();
  Load();
  auto instance = Create();
  EXPECT_TRUE(RunLoopUntil([&] { return SavedState(*instance).projectName == "Caf\xC3\xA9 \xC2\xBD"; }))
      << SavedState(*instance).projectName;
}

// A title longer than the plug-in reads (16,384 bytes) is cut where the read ends, here inside a four-byte character:
// the cut falls back to the character before, and the name still follows the window.
TEST_P(WindowTitleTest, ATitleCutInsideACharacterKeepsTheNameUpToTheCharacterBefore) {
  std::string notes;
  for (int i = 0; i < 5000; ++i) notes += "\xF0\x9F\x8E\xB5";  // U+1F3B5, a musical note
  const std::string title = "Host - " + notes;
  ASSERT_EQ(title.size(), 20007u);
  ASSERT_TRUE(display_.AddOwnWindow(title, 900, 600));
  Load();
  auto instance = Create();
  // 7 bytes of "Host - ", then 4,094 whole notes; the read's last byte begins the 4,095th.
  const std::string expected = notes.substr(0, 4094 * 4);
  EXPECT_TRUE(RunLoopUntil([&] { return SavedState(*instance).projectName == expected; }))
      << SavedState(*instance).projectName.size() << " bytes";
}

TEST_P(WindowTitleTest, ManyInstancesBesideABusyDesktopShareOneKeptConnection) {
  ASSERT_TRUE(display_.AddOtherProgramsWindows(200));
  ASSERT_TRUE(display_.AddOwnWindow("Host - Busy Song", 900, 600));
  const std::set<std::string> before = testing_support::OpenSockets();
  Load();
  std::vector<std::unique_ptr<kvhost::Instance>> instances;
  for (int i = 0; i < 32; ++i) instances.push_back(Create());
  auto allNamed = [&](const std::string& name) {
    return std::all_of(instances.begin(), instances.end(),
                       [&](const auto& instance) { return SavedState(*instance).projectName == name; });
  };
  EXPECT_TRUE(RunLoopUntil([&] { return allNamed("Busy Song"); }));
  // One connection opened for all of them (a module that stayed loaded from an earlier test closes the one it had).
  const std::set<std::string> afterFirstLookup = testing_support::OpenSockets();
  std::size_t opened = 0;
  for (const std::string& socket : afterFirstLookup) opened += before.count(socket) == 0 ? 1u : 0u;
  EXPECT_EQ(opened, 1u) << "one X connection for the module, kept open";
  // A later lookup (a larger main window is found): still that one connection.
  ASSERT_TRUE(display_.AddOwnWindow("Host - Busy Song 2", 1000, 700));
  EXPECT_TRUE(RunLoopUntil([&] { return allNamed("Busy Song 2"); }));
  EXPECT_EQ(testing_support::OpenSockets(), afterFirstLookup);
}

TEST_P(WindowTitleTest, TheTitleThreadAloneAsksTheWindowSystemAndNeverThroughLibXau) {
  ASSERT_TRUE(display_.AddOwnWindow("Host - Not From Our Thread", 900, 600));
  for (const bool offerRunLoop : {false, true}) {
    SCOPED_TRACE(offerRunLoop ? "ticks on the host's timers" : "ticks on the wrapper's own thread");
    Load(Options(offerRunLoop));
    auto instance = Create();
    testing_support::ResetXClientCalls();
    // The host's main thread connects to the server, as a host's toolkit does (through libXau), while the plug-in
    // ticks and looks the title up.
    int connects = 0;
    const bool named = RunLoopUntil([&] {
      xcb_connection_t* c = xcb_connect(display_.Name().c_str(), nullptr);
      connects += xcb_connection_has_error(c) == 0 ? 1 : 0;
      xcb_disconnect(c);
      return SavedState(*instance).projectName == "Not From Our Thread";
    });
    EXPECT_TRUE(named) << SavedState(*instance).projectName;
    EXPECT_GT(connects, 0);
    const testing_support::XClientCalls calls = testing_support::RecordedXClientCalls();
    // The host's own connects are seen (through libXau); the plug-in's are one connection without it.
    EXPECT_GT(calls.xauLookups.size(), 0u);
    EXPECT_LE(testing_support::CallsFromOtherThreads(calls.connects), 1) << "one connection of the plug-in's own";
    EXPECT_EQ(testing_support::CallsFromOtherThreads(calls.xauLookups), 0) << "libXau asked by the plug-in";
    instance.reset();
    module_.reset();
  }
}

TEST_P(WindowTitleTest, AsInArdourTheNameFollowsTheWindowWithTheEditorClosedAndOpen) {
  if (!IsVst3()) GTEST_SKIP() << "a VST3 host's run loop";
  kvhost::HostOptions options = Options();
  options.runLoopThroughFrameOnly = true;
  options.hostName = "Ardour";
  Load(options);
  ASSERT_TRUE(display_.AddOwnWindow("Night Drive - Ardour", 1200, 800));
  auto instance = Create();
  // No run loop in the host context: the wrapper ticks on its own thread, and the title still names the project.
  EXPECT_TRUE(RunLoopUntil([&] { return SavedState(*instance).projectName == "Night Drive"; }))
      << SavedState(*instance).projectName;
  EXPECT_EQ(module_->Counts().timersRegistered, 0u);

  // The editor's frame offers a run loop (that answers QueryInterface for nothing of its own): the frame's timer and
  // the idle tick move there, and the name follows the window on the host's thread.
  kvhost::X11Parent parent(840, 468, "Audio 1: QV Korvelin Free");
  ASSERT_TRUE(parent.Ok());
  std::string error;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(instance->OpenEditor(parent.Id(), [&parent](int w, int h) { parent.Resize(w, h); }, &width, &height,
                                   &error))
      << error;
  EXPECT_EQ(module_->Counts().timersRegistered, 2u) << "the frame's timer and the idle tick";
  ASSERT_TRUE(display_.AddOwnWindow("*Night Drive 2 - Ardour", 1300, 850));
  EXPECT_TRUE(RunLoopUntil([&] { return SavedState(*instance).projectName == "Night Drive 2"; }))
      << SavedState(*instance).projectName;
  instance->CloseEditor();
  // Closed again: back on the wrapper's own thread, still following the window.
  ASSERT_TRUE(display_.AddOwnWindow("Night Drive 3 - Ardour", 1400, 900));
  EXPECT_TRUE(RunLoopUntil([&] { return SavedState(*instance).projectName == "Night Drive 3"; }))
      << SavedState(*instance).projectName;
}

INSTANTIATE_TEST_SUITE_P(Formats, WindowTitleTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()),
                         DeliverableName);

}  // namespace
}  // namespace integration
