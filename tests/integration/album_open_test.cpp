// OPEN on the album page hands the table to the desktop's opener, which may run as long as the spreadsheet program
// it starts. Nothing of the plug-in may wait for it: the host unloads the module while the opener still runs, then the
// opener ends, and the process lives on with no thread of the plug-in left behind. And the album path comes from a
// project that may have been shared: only an existing table file is handed on, never an address, a folder or a
// program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "deliverables.h"
#include "fake_opener.h"
#include "process_info.h"
#include "test_images.h"
#include "window_pixels.h"
#include "x11_parent.h"
#include "xvfb_display.h"

namespace integration {
namespace {

namespace fs = std::filesystem;

// Centres, in pixels at scale 1: the SETTINGS button of the main page, the ALBUM tab (English labels) and the album
// page's OPEN and UNLINK buttons.
constexpr int kSettingsX = 595 + 201 / 2;
constexpr int kSettingsY = 288 + 95 / 2;
constexpr int kAlbumTabX = 352;
constexpr int kAlbumTabY = 99;
constexpr int kOpenX = 66 + 108 / 2;
constexpr int kOpenY = 280 + 28 / 2;
constexpr int kUnlinkX = 298 + 102 / 2;
constexpr int kUnlinkY = 280 + 28 / 2;

std::vector<std::uint8_t> LinkedState(const std::string& table) {
  return MakeState("Song", "", 50, "ALBUMLINK 1\n" + table + "\nsong-1\nSong\nKORVELIN-ALBUM 1\n");
}

class AlbumOpenTest : public DeliverableTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start (scripts/install-deps.sh installs it)";
    setenv("DISPLAY", display_.Name().c_str(), 1);
    // No language file: the labels are English wherever the tab is measured.
    configHome_ = fs::path(::testing::TempDir()) / ("kv_album_open_" + std::to_string(getpid()));
    fs::create_directories(configHome_);
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    savedConfigHome_ = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("DISPLAY");
    if (savedConfigHome_) {
      setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ignored;
    fs::remove_all(configHome_, ignored);
  }

  // Opens the editor of the instance in the host's window and shows the album page.
  void ShowAlbumPage(kvhost::Instance& instance, kvhost::X11Parent& parent) {
    ASSERT_TRUE(parent.Ok());
    int width = 0;
    int height = 0;
    std::string error;
    ASSERT_TRUE(instance.OpenEditor(parent.Id(), [&parent](int w, int h) { parent.Resize(w, h); }, &width, &height,
                                    &error))
        << error;
    ASSERT_TRUE(RunLoopUntil([&] { return Drawn(parent); }));
    // Each click changes the page the next one lands on: the next waits until the window shows the change.
    for (const auto& [x, y] : {std::pair{kSettingsX, kSettingsY}, {kAlbumTabX, kAlbumTabY}}) {
      const std::vector<std::uint32_t> before = parent.Capture().pixels;
      ASSERT_TRUE(parent.Click(x, y));
      ASSERT_TRUE(RunLoopUntil([&] { return parent.Capture().pixels != before; }));
    }
  }

  testing_support::XvfbDisplay display_;
  fs::path configHome_;
  std::optional<std::string> savedConfigHome_;
};

TEST_P(AlbumOpenTest, TheOpenerOutlivesTheUnloadedModule) {
  testing_support::FakeOpener opener;
  const std::size_t threadsBefore = testing_support::ThreadCount();
  const std::string table = testing_support::FreshFolder(std::string("album-open-outlives-") + GetParam().label) +
                            "/Artist - First Album.tsv";
  ASSERT_TRUE(testing_support::WriteFile(table, "KORVELIN-ALBUM 1\n"));
  {
    Load();
    auto instance = Create();
    kvhost::StateBlob state;
    state.component = LinkedState(table);
    std::string error;
    ASSERT_TRUE(instance->LoadState(state, &error)) << error;

    kvhost::X11Parent parent(840, 468, "Host window");
    ShowAlbumPage(*instance, parent);
    ASSERT_TRUE(parent.Click(kOpenX, kOpenY));
    EXPECT_TRUE(RunLoopUntil([&] { return opener.Started(); }));
    EXPECT_EQ(opener.WaitForArguments(), (std::vector<std::string>{table}));
    instance->CloseEditor();
  }
  module_.reset();
  ASSERT_GT(opener.Pid(), 0) << "OPEN did not start the opener";
  EXPECT_EQ(testing_support::ThreadCount(), threadsBefore) << "a thread of the plug-in waits for the opener";

  EXPECT_TRUE(opener.End());
  EXPECT_EQ(testing_support::ThreadCount(), threadsBefore);
}

// Each case clicks OPEN and then UNLINK; the host's dirty mark that UNLINK brings shows that the OPEN before it was
// handled. The test adopts orphans, so an opener started by a double fork is a child of the test by then.
TEST_P(AlbumOpenTest, OnlyAnExistingTableFileIsHandedToTheOpener) {
  const std::string folder = testing_support::FreshFolder(std::string("album-open-only-tables-") + GetParam().label);
  const std::string table = folder + "/Artist - Second Album.XLSX";
  ASSERT_TRUE(testing_support::WriteFile(table, "table"));
  ASSERT_TRUE(testing_support::WriteFile(folder + "/install.sh", "#!/bin/sh\n"));
  fs::permissions(folder + "/install.sh", fs::perms::owner_all);
  fs::create_directory(folder + "/Folder.ods");
  struct Case {
    std::string path;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.invalid/payload?x=1", false},
      {"file://" + table, false},
      {folder + "/Missing.csv", false},
      {folder + "/Folder.ods", false},
      {folder + "/install.sh", false},
      {table, true},
  };
  const testing_support::AdoptOrphans adopt;
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    testing_support::FakeOpener opener;
    auto instance = Create();
    kvhost::StateBlob state;
    state.component = LinkedState(c.path);
    std::string error;
    ASSERT_TRUE(instance->LoadState(state, &error)) << error;
    kvhost::X11Parent parent(840, 468, "Host window");
    ShowAlbumPage(*instance, parent);

    const std::set<pid_t> children = testing_support::ChildProcesses();
    const std::uint64_t marks = module_->Counts().dirtyMarks;
    ASSERT_TRUE(parent.Click(kOpenX, kOpenY));
    ASSERT_TRUE(parent.Click(kUnlinkX, kUnlinkY));
    ASSERT_TRUE(RunLoopUntil([&] { return module_->Counts().dirtyMarks > marks; }));
    if (c.opens) {
      EXPECT_EQ(opener.WaitForArguments(), (std::vector<std::string>{c.path}));
    } else {
      EXPECT_EQ(testing_support::ChildProcesses(), children) << "a program was started";
      if (opener.Started()) {
        ADD_FAILURE() << "the opener was started";
        opener.WaitForArguments();  // so that it is ended with the case
      }
    }
    instance->CloseEditor();
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, AlbumOpenTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()),
                         DeliverableName);

}  // namespace
}  // namespace integration
