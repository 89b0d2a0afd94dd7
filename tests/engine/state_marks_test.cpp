// The host hears that the saved state changed: at most every 10 s while counting, once when a span closes, and at the
// next full step after an edit of the work log, the names, the album link or the logo.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine_fixture.h"
#include "state_chunk_items.h"

namespace {

using testing_support::EngineTest;

// Records the steady-clock time of every mark the plug-in sends.
class MarkRecorder final : public fw::StateChangeListener {
 public:
  explicit MarkRecorder(const testing_support::FakeServices& services) : services_(services) {}
  void StateChanged() override { times.push_back(services_.steady); }
  std::vector<double> times;

 private:
  const testing_support::FakeServices& services_;
};

class StateMarksTest : public EngineTest {
 protected:
  std::unique_ptr<korvelin::Korvelin> MakeListened() {
    auto k = Make();
    k->SetStateChangeListener(&marks_);
    return k;
  }
  void Ticks(int n, korvelin::Korvelin& k) {
    for (int i = 0; i < n; ++i) Tick(0.1, k);
  }
  MarkRecorder marks_{services_};
};

TEST_F(StateMarksTest, CountingMarksEveryTenSecondsAndOnceWhenTheSpanCloses) {
  auto k = MakeListened();
  Ticks(50, *k);  // paused, nothing changes: no mark
  EXPECT_TRUE(marks_.times.empty());

  SetRunning(*k, true);
  const double start = services_.steady;
  Ticks(351, *k);  // 35 s of counting
  // The span opens at the first full step and the log grows from the next one; then every 10 s (full steps come
  // every 0.1 s, so a mark may come one step after the 10 s).
  ASSERT_EQ(marks_.times.size(), 4u);
  EXPECT_NEAR(marks_.times[0], start + 0.1, 0.15);
  for (std::size_t i = 1; i < marks_.times.size(); ++i) {
    EXPECT_GE(marks_.times[i] - marks_.times[i - 1], 10.0 - 1e-9) << i;
    EXPECT_LT(marks_.times[i] - marks_.times[i - 1], 10.25) << i;
  }

  SetRunning(*k, false);
  const double stop = services_.steady;
  Ticks(30, *k);
  ASSERT_EQ(marks_.times.size(), 5u);
  EXPECT_NEAR(marks_.times.back(), stop, 0.15);  // the step that closes the span, not 10 s after the last mark

  // Started and stopped between two full steps: nothing counted, nothing marked.
  services_.Advance(1.0);
  k->OnIdle();  // a full step
  SetRunning(*k, true);
  services_.Advance(0.05);
  k->OnIdle();  // too soon for a full step
  SetRunning(*k, false);
  services_.Advance(0.075);
  Ticks(30, *k);
  EXPECT_EQ(marks_.times.size(), 5u);
}

TEST_F(StateMarksTest, EditsOfTheSavedStateMarkAtTheNextStepAndRepeatsDoNot) {
  services_.windows = {testing_support::Window("Night Drive - Ardour", 800, 600)};
  auto k = MakeListened();
  k->SetHost("Ardour");
  SetRunning(*k, true);
  Ticks(3, *k);
  SetRunning(*k, false);
  Ticks(3, *k);  // a work-log row to comment on; the first poll names the project
  const std::string rowId = State(*k).workLog.Entries().at(0).id;
  korvelin::OverlayViewState vs;

  struct Case {
    const char* what;
    std::function<void()> edit;
    std::size_t marks;
  };
  const Case cases[] = {
      {"nothing", [] {}, 0},
      {"a typed project name", [&] { k->SetCustomProjectName("Typed"); }, 1},
      {"the same name again", [&] { k->SetCustomProjectName(" Typed* "); }, 0},
      {"the name cleared: the window's name again", [&] { k->SetCustomProjectName(""); }, 1},
      {"a person", [&] { k->SetPersonName("bob"); }, 1},
      {"the same person", [&] { k->SetPersonName("bob"); }, 0},
      {"a comment", [&] { k->SetLogCellText(rowId, 5, "mixing"); }, 1},
      {"a cell that is not a comment", [&] { k->SetLogCellText(rowId, 2, "x"); }, 0},
      {"a song title", [&] { k->SetSongTitle("Intro"); }, 1},
      {"the album unlinked", [&] { k->UnlinkAlbumTable(vs); }, 1},
      {"no team file to unlink", [&] { k->UnlinkTeamFile(vs); }, 0},
      {"no logo to forget", [&] { k->ClearPdfLogo(vs); }, 0},
      {"the work log reset", [&] { k->ResetWorkLog(); }, 1},
      {"a renamed window", [&] { services_.windows[0].title = "Night Drive 2 - Ardour"; }, 1},
  };
  for (const Case& c : cases) {
    const std::size_t before = marks_.times.size();
    c.edit();
    Ticks(25, *k);  // more than one window poll
    EXPECT_EQ(marks_.times.size() - before, c.marks) << c.what;
  }
}

TEST_F(StateMarksTest, EditsWhileCountingWaitForTheNextMark) {
  auto k = MakeListened();
  SetRunning(*k, true);
  Ticks(20, *k);
  ASSERT_EQ(marks_.times.size(), 1u);
  k->SetPersonName("bob");
  Ticks(20, *k);
  EXPECT_EQ(marks_.times.size(), 1u);
  Ticks(70, *k);
  EXPECT_EQ(marks_.times.size(), 2u);
}

// A restore gives the host the project it holds: neither a change the project before had not yet told nor the end of
// its counting is a change of the restored one, just as a fresh instance tells nothing after a restore.
TEST_F(StateMarksTest, ARestoredProjectIsNoChangeToTellTheHost) {
  auto k = MakeListened();
  SetRunning(*k, true);
  Ticks(5, *k);
  ASSERT_EQ(marks_.times.size(), 1u);
  k->SetPersonName("bob");  // waits for the next mark while counting
  ASSERT_GT(k->UnserializeState(testing_support::BuildChunk({}), 0), 0);
  services_.Advance(0.05);
  Ticks(120, *k);
  EXPECT_EQ(marks_.times.size(), 1u);
}

}  // namespace
