// Restoring state into an instance that already holds a project, as hosts do for presets, A/B compare, undo, pasted
// plug-in state and revert: the instance becomes exactly what the state makes of a fresh instance. And a state of a
// newer version, which this version refuses, is not lost: the host's saves give it back as it came until the user
// changes something in the instance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "deliverables.h"
#include "test_images.h"

namespace integration {
namespace {

namespace fs = std::filesystem;

const std::string kAlbum =
    "ALBUMLINK 1\n/home/me/Albums/First/album.tsv\n00000000000000a1\nSong 2\nKORVELIN-ALBUM 1\n"
    "S\t00000000000000a1\tSong 2\t100.000\t60.000\t0.000\t\n";

// The VST3 wrapper's data behind the chunk: bypassed. A CLAP state ends with the chunk, and the reader ignores more.
std::vector<std::uint8_t> WithBypassOn(std::vector<std::uint8_t> state) {
  state.insert(state.end(), {1, 0, 0, 0});
  return state;
}

class RestoreTest : public DeliverableTest {
 protected:
  void SetUp() override {
    const char* user = std::getenv("USER");
    savedUser_ = user != nullptr ? std::optional<std::string>(user) : std::nullopt;
    setenv("USER", "Fresh Person", 1);  // a fresh instance's person
  }
  void TearDown() override {
    if (savedUser_) {
      setenv("USER", savedUser_->c_str(), 1);
    } else {
      unsetenv("USER");
    }
  }

  static void LoadOk(kvhost::Instance& instance, const std::vector<std::uint8_t>& bytes) {
    kvhost::StateBlob blob;
    blob.component = bytes;
    std::string error;
    EXPECT_TRUE(instance.LoadState(blob, &error)) << error;
  }
  static bool TryLoad(kvhost::Instance& instance, const std::vector<std::uint8_t>& bytes) {
    kvhost::StateBlob blob;
    blob.component = bytes;
    std::string error;
    return instance.LoadState(blob, &error);
  }
  // Lets the host's timers run until the plug-ins' idle steps have run many times.
  void RunIdleSteps(int ticks) {
    const std::uint64_t until = module_->Counts().timerCalls + static_cast<std::uint64_t>(ticks);
    EXPECT_TRUE(RunLoopUntil([&] { return module_->Counts().timerCalls >= until; }));
  }

  std::optional<std::string> savedUser_;
};

TEST_P(RestoreTest, ARestoreOverAnotherProjectSavesWhatAFreshInstanceSaves) {
  const std::string logo =
      testing_support::FreshFolder(std::string("restore-over-another-") + GetParam().label) + "/logo.png";
  ASSERT_TRUE(testing_support::WritePng(logo, 2, 2, std::vector<testing_support::Rgba>(4, {1, 2, 3, 255})));
  StateSpec a;
  a.projectName = "Project A";
  a.personName = "Mara";
  a.workLog = "KORVELIN-LOG\t1\nE\ta1\tMara\t100.000\t200.000\t0\t200.000\t\n";
  a.teamFile = "/srv/a/team.tsv";
  a.logoPath = logo;
  a.editorScale = 1.5f;
  a.params = {0, 1, 1, 90, 2, 30, 1, 4, 1, 1, 1, 900};
  a.album = kAlbum;
  const std::vector<std::uint8_t> stateA = WithBypassOn(MakeState(a));

  struct Variant {
    const char* what;
    StateSpec b;
  };
  StateSpec empty;  // every text empty, no wrapper data behind it
  empty.projectName = "Project B";
  empty.personName = "";
  empty.nameLocked = false;
  empty.customName = false;
  StateSpec cut = empty;  // the parameter values end after the fourth, no album block
  cut.params = {0, 0, 0, 40};
  cut.album.reset();
  StateSpec scale = empty;
  scale.editorScale = 9.0f;
  const Variant variants[] = {
      {"every text empty", empty}, {"cut inside the parameters", cut}, {"a scale out of limits", scale}};

  Load();
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    const std::vector<std::uint8_t> stateB = MakeState(v.b);
    auto held = Create();  // created first: the instance that counts
    Activate(*held);
    LoadOk(*held, stateA);
    SetValue(*held, kTimerRunning, 1);  // working on A when the host restores B
    EXPECT_TRUE(RunLoopUntil([&] { return SavedState(*held).WorkLogSeconds() > 100.2; }));
    LoadOk(*held, stateB);
    RunIdleSteps(20);

    auto fresh = Create();
    LoadOk(*fresh, stateB);
    const kvhost::StateBlob heldSave = Save(*held);
    EXPECT_EQ(heldSave.component, Save(*fresh).component);
    const StateView view = ReadState(heldSave.component);
    ASSERT_TRUE(view.ok);
    EXPECT_EQ(view.personName, "Fresh Person");
    EXPECT_EQ(view.logoPath, "");
    EXPECT_EQ(view.WorkLogEntries(), 0u);
    if (IsVst3()) {
      EXPECT_EQ(view.wrapperBypass, 0);
    }
  }
}

TEST_P(RestoreTest, ANewerVersionsStateIsSavedAsItCameUntilTheUserChangesSomething) {
  std::vector<std::uint8_t> newer = MakeState("Saved by version 2", "KORVELIN-LOG\t1\n", 70, kAlbum);
  newer[0] = 2;
  newer.insert(newer.end(), {'m', 'o', 'r', 'e'});  // whatever else the newer version keeps
  const std::vector<std::uint8_t> good = MakeState("Version 1", "KORVELIN-LOG\t1\n", 80);

  Load();
  auto instance = Create();
  Activate(*instance);
  SetValue(*instance, kHourlyRate, 64);
  EXPECT_FALSE(TryLoad(*instance, newer)) << "the refusal stays";
  EXPECT_EQ(Save(*instance).component, newer);
  RunIdleSteps(20);
  SetValue(*instance, kHourlyRate, 64);  // the value it has: no change
  if (IsVst3()) SetValue(*instance, kVst3Bypass, 0);
  EXPECT_EQ(Save(*instance).component, newer) << "saved again, after idle steps and values set as they were";

  SetValue(*instance, kHourlyRate, 65);
  const StateView changed = SavedState(*instance);
  ASSERT_TRUE(changed.ok) << "the instance's own state once the user changed something";
  EXPECT_EQ(changed.params[kHourlyRate], 65.0);

  // A state this version reads ends the keeping too, and so does the VST3 bypass, a value the host sets.
  EXPECT_FALSE(TryLoad(*instance, newer));
  LoadOk(*instance, good);
  EXPECT_EQ(SavedState(*instance).projectName, "Version 1");
  if (IsVst3()) {
    EXPECT_FALSE(TryLoad(*instance, newer));
    SetValue(*instance, kVst3Bypass, 1);
    EXPECT_EQ(SavedState(*instance).wrapperBypass, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RestoreTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()),
                         DeliverableName);

}  // namespace
}  // namespace integration
