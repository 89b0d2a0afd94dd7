// The display refresh on a real plug-in under the fake clock: the model's values, the status words, the budget,
// and the per-refresh housekeeping.
#include <cstdint>

#include <vector>

#include "editor/display_model.h"
#include "editor/overlay_hit_test.h"
#include "fw/offscreen_window.h"
#include "korvelin/formatting.h"
#include "layout_fixture.h"

namespace layout_test {
namespace {

using korvelin::DisplayStatus;

class RefreshTest : public LayoutTest {
 protected:
  RefreshTest() { Open(); }

  korvelin::DisplayModel& Model() {
    return dynamic_cast<korvelin::DisplayControl&>(Tagged(korvelin::kTagDisplay)).Model();
  }
  void Refresh(int statusCode = 0, bool counts = true) {
    const std::uint8_t flags[2] = {0, 0};
    plugin->RefreshDisplay(statusCode, counts, flags);
  }
  void SetParam(int index, double plain) { plugin->GetParam(index)->Set(plain); }
  // Three seconds of idle steps, each followed by the window's frame: the boxes of the frames that drew anything.
  std::vector<std::vector<vg::PixelBox>> CountThreeSeconds(fw::OffscreenWindow& window) {
    std::vector<std::vector<vg::PixelBox>> drawn;
    for (int i = 0; i < 30; ++i) {
      Tick(0.1, *plugin);
      window.RenderAtDrawScale();
      if (!window.LastDrawn().empty()) drawn.push_back(window.LastDrawn());
    }
    return drawn;
  }
};

TEST_F(RefreshTest, TheFirstFrameShowsThePluginsFiguresNotPlaceholders) {
  // An editor opened on a counting instance shows its figures from the first frame, before any idle step.
  SetParam(korvelin::kParamHourlyRate, 80);
  SetRunning(*plugin, true);
  for (int i = 0; i < 11; ++i) Tick(0.1, *plugin);
  plugin->CloseEditor();
  Open();
  const korvelin::DisplayModel& m = Model();
  EXPECT_EQ(m.versionText, "v1.3.0");
  EXPECT_EQ(m.status, static_cast<int>(DisplayStatus::Tracking));
  EXPECT_TRUE(m.countsContinuously) << "this system counts by hand only";
  EXPECT_TRUE(m.running);
  EXPECT_NEAR(m.totalSeconds, 1.0, 1e-6);
  EXPECT_EQ(m.hourlyRate, 80.0);
  EXPECT_EQ(m.projectName, plugin->GetProjectName());

  // A paused, never-ticked instance of its own is paused from the first frame, not waiting or another's.
  auto fresh = Make();
  plugin.reset();
  auto* ui = dynamic_cast<fw::Graphics*>(fresh->OpenEditor());
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(dynamic_cast<korvelin::DisplayControl&>(*ui->GetControlWithTag(0)).Model().status,
            static_cast<int>(DisplayStatus::Paused));
}

TEST_F(RefreshTest, TheEarningsShowWhileTimeIsPriced) {
  struct Case {
    int unit;  // 0 time, 1 money
    double rate;
    bool earnings;
  };
  const Case cases[] = {{0, 50.0, false}, {1, 50.0, true}, {1, 0.0, false}, {0, 0.0, false}, {1, 0.5, true}};
  for (const Case& c : cases) {
    SetParam(korvelin::kParamBudgetUnit, c.unit);
    SetParam(korvelin::kParamHourlyRate, c.rate);
    Refresh();
    EXPECT_EQ(Model().earningsVisible, c.earnings) << c.unit << " " << c.rate;
    // The name field belongs to the project panel: over the earnings it would take clicks on what it does not show.
    EXPECT_EQ(Visible(korvelin::kTagProjectName), !c.earnings) << c.unit << " " << c.rate;
    EXPECT_TRUE(Visible(korvelin::kTagMainButton));
  }
  // Opened while time is priced, the editor shows the earnings from the first frame; the overlay hides the field
  // whatever the panel.
  plugin->CloseEditor();
  Open();
  EXPECT_TRUE(Model().earningsVisible);
  EXPECT_FALSE(Visible(korvelin::kTagProjectName));
  SetParam(korvelin::kParamHourlyRate, 0.0);
  plugin->OpenSettings();
  Refresh();
  EXPECT_FALSE(Visible(korvelin::kTagProjectName));
  korvelin::OverlayViewState vs;
  plugin->CloseOverlay(vs);
  EXPECT_TRUE(Visible(korvelin::kTagProjectName));
}

TEST_F(RefreshTest, TheStatusFollowsTheIdleStepsCodeAndWhetherThisInstanceCounts) {
  struct Case {
    int code;
    bool counts;
    DisplayStatus status;
  };
  const Case cases[] = {{2, true, DisplayStatus::Tracking},       {1, true, DisplayStatus::Waiting},
                        {0, true, DisplayStatus::Paused},         {0, false, DisplayStatus::OtherInstance},
                        {1, false, DisplayStatus::OtherInstance}, {2, false, DisplayStatus::OtherInstance}};
  for (const Case& c : cases) {
    Refresh(c.code, c.counts);
    EXPECT_EQ(Model().status, static_cast<int>(c.status)) << c.code << " " << c.counts;
  }

  // Through the idle step: counting, paused, and a second instance that shows the other one whatever its switch.
  SetRunning(*plugin, true);
  Tick(0.1, *plugin);
  EXPECT_EQ(Model().status, static_cast<int>(DisplayStatus::Tracking));
  auto second = Make();
  fw::Graphics* secondUi = dynamic_cast<fw::Graphics*>(second->OpenEditor());
  ASSERT_NE(secondUi, nullptr);
  auto& secondModel = dynamic_cast<korvelin::DisplayControl&>(*secondUi->GetControlWithTag(0)).Model();
  for (bool on : {true, false}) {
    SetRunning(*second, on);
    Tick(0.1, *plugin, *second);
    EXPECT_EQ(secondModel.status, static_cast<int>(DisplayStatus::OtherInstance)) << on;
  }
  SetRunning(*plugin, false);
  Tick(0.1, *plugin);
  EXPECT_EQ(Model().status, static_cast<int>(DisplayStatus::Paused));
}

TEST_F(RefreshTest, TotalsCountLiveEntriesCarriedTimeAndTodaysWorkOfThePerson) {
  const double now = services_.wall;
  plugin->WithProject([now](korvelin::ProjectState& s) {
    s.carriedSeconds = 3600.0;
    s.sessionSeconds = 42.0;
    for (const korvelin::WorkLogEntry& e : std::initializer_list<korvelin::WorkLogEntry>{
             {"a", "alice", now - 600, now - 300, "", false, 0},                   // today: 300
             {"b", "alice", now - 200, now - 100, "", true, 0},                    // deleted: nothing
             {"c", "alice", now - 50, now - 80, "", false, 0},                     // ends before it starts: 0
             {"d", "bob", now - 1000, now - 900, "", false, 0},                    // another person: total only
             {"e", "alice", now - 3 * 86400, now - 3 * 86400 + 60, "", false, 0},  // another day: total only
         }) {
      s.workLog.Add(e);
    }
    s.projectName = "Night Drive";
    s.teamFilePath = "/tmp/team.tsv";
  });
  Tick(0.1, *plugin);
  const korvelin::DisplayModel& m = Model();
  EXPECT_DOUBLE_EQ(m.totalSeconds, 3600.0 + 300.0 + 100.0 + 60.0);
  EXPECT_DOUBLE_EQ(m.todaySeconds, 300.0);
  EXPECT_DOUBLE_EQ(m.sessionSeconds, 42.0);
  EXPECT_EQ(m.projectName, "Night Drive");
  EXPECT_TRUE(m.teamLinked);

  // After a change of name, today's seconds restart from the new name's entries.
  plugin->SetPersonName("bob");
  Tick(0.1, *plugin);
  EXPECT_DOUBLE_EQ(Model().todaySeconds, 100.0);
}

TEST_F(RefreshTest, CountingAddsToTheSessionAndTodayOnTheFakeClock) {
  SetRunning(*plugin, true);
  for (int i = 0; i < 11; ++i) Tick(0.1, *plugin);
  EXPECT_NEAR(Model().sessionSeconds, 1.0, 1e-6);
  EXPECT_NEAR(Model().todaySeconds, 1.0, 1e-6);
  EXPECT_NEAR(Model().totalSeconds, 1.0, 1e-6);
  EXPECT_TRUE(Model().running);
}

TEST_F(RefreshTest, TheBudgetIsTheTotalAtWhichItIsUsedUp) {
  struct Case {
    int unit;  // 0 time, 1 money
    double hours, money, rate;
    double budgetSeconds, moneyBudget;
  };
  const Case cases[] = {
      {0, 0.0, 0.0, 50.0, 0.0, 0.0},        {0, 2.0, 0.0, 50.0, 7200.0, 0.0},
      {0, 2.0, 300.0, 50.0, 7200.0, 0.0},  // a money budget under the time unit counts for nothing
      {1, 2.0, 100.0, 50.0, 7200.0, 100.0}, {1, 0.0, 100.0, 0.0, 0.0, 100.0},
      {1, 0.0, 0.0, 50.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SetParam(korvelin::kParamBudgetUnit, c.unit);
    SetParam(korvelin::kParamTimeBudget, c.hours);
    SetParam(korvelin::kParamMoneyBudget, c.money);
    SetParam(korvelin::kParamHourlyRate, c.rate);
    Refresh();
    EXPECT_DOUBLE_EQ(Model().budgetSeconds, c.budgetSeconds) << c.unit << " " << c.hours << " " << c.money;
    EXPECT_DOUBLE_EQ(Model().moneyBudget, c.moneyBudget) << c.unit << " " << c.money;
    EXPECT_DOUBLE_EQ(Model().hourlyRate, c.rate);
  }
}

TEST_F(RefreshTest, ParametersAndFlagsReachTheModel) {
  SetParam(korvelin::kParamCurrency, 2);
  SetParam(korvelin::kParamIdlePause, 12);
  SetParam(korvelin::kParamCountdownMode, 1);
  Refresh();
  EXPECT_EQ(Model().currency, 2);
  EXPECT_EQ(Model().idleMinutes, 12);
  EXPECT_TRUE(Model().countdown);
  EXPECT_TRUE(Model().nameFromDaw);

  // A typed name stops the name following the DAW; so does the switch turned off.
  plugin->SetCustomProjectName("Mine");
  Refresh();
  EXPECT_FALSE(Model().nameFromDaw);
  plugin->SetCustomProjectName("");
  SetParam(korvelin::kParamProjectNameFromDaw, 0);
  Refresh();
  EXPECT_FALSE(Model().nameFromDaw);

  // The hover of the view switch that the current view shows.
  Ui().OnMouseMove(778, 55);
  Refresh();
  EXPECT_TRUE(Model().viewSwitchHover);
  Ui().OnMouseMove(400, 200);
  Refresh();
  EXPECT_FALSE(Model().viewSwitchHover);

  plugin->OpenSettings();
  Refresh();
  EXPECT_TRUE(Model().overlayOpen);
  plugin->ShowCompactView();
  Refresh();
  EXPECT_FALSE(Model().overlayOpen);
  EXPECT_TRUE(Model().compact);
}

// Whether every box lies inside one of the areas (design units) at a scale.
bool Inside(const std::vector<vg::PixelBox>& boxes, std::initializer_list<fw::Rect> areas, float scale) {
  for (const vg::PixelBox& b : boxes) {
    bool in = false;
    for (const fw::Rect& a : areas) {
      in = in || (b.x0 >= static_cast<int>(a.l * scale) && b.y0 >= static_cast<int>(a.t * scale) &&
                  b.x1 <= static_cast<int>(a.r * scale + 1) && b.y1 <= static_cast<int>(a.b * scale + 1));
    }
    if (!in) return false;
  }
  return true;
}

bool Covers(const std::vector<vg::PixelBox>& boxes, float x, float y, float scale) {
  for (const vg::PixelBox& b : boxes) {
    const int px = static_cast<int>(x * scale);
    const int py = static_cast<int>(y * scale);
    if (px >= b.x0 && px < b.x1 && py >= b.y0 && py < b.y1) return true;
  }
  return false;
}

int Differing(const vg::Image& a, const vg::Image& b) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) n += a.PixelAt(x, y) == b.PixelAt(x, y) ? 0 : 1;
  }
  return n;
}

TEST_F(RefreshTest, ARefreshDrawsOnlyWhatLooksDifferentAndTheWindowsImageStaysWhole) {
  constexpr float kScale = 1.5f;  // areas and pixels do not line up
  Ui().Resize(840, 468, kScale, false);
  fw::OffscreenWindow window(Ui());
  Refresh(0);
  window.RenderAtDrawScale();

  // Nothing changed, nothing drawn: neither a refresh nor a paused idle step.
  Refresh(0);
  window.RenderAtDrawScale();
  EXPECT_TRUE(window.LastDrawn().empty());
  Tick(0.1, *plugin);
  window.RenderAtDrawScale();
  EXPECT_TRUE(window.LastDrawn().empty());

  // Starting the timer changes the status word and its dot, lights the mode label and brightens the clock; nothing
  // else.
  SetRunning(*plugin, true);
  Tick(0.1, *plugin);
  window.RenderAtDrawScale();
  const std::vector<vg::PixelBox> started = window.LastDrawn();
  EXPECT_TRUE(Covers(started, 520, 240.5f, kScale)) << "status word";
  EXPECT_TRUE(Covers(started, 700, 55.5f, kScale)) << "mode label";
  EXPECT_TRUE(Covers(started, 312, 171, kScale)) << "clock";
  EXPECT_FALSE(Covers(started, 60, 54, kScale)) << "logo";
  EXPECT_FALSE(Covers(started, 700, 151, kScale)) << "project name";
  EXPECT_FALSE(Covers(started, 100, 420, kScale)) << "status line";

  // While it counts, only the clock and today's and the session's times are drawn, when their seconds change; the
  // ticks in between draw nothing.
  const fw::Rect clockArea{44, 78, 576, 263};
  const fw::Rect timesArea{604, 200, 790, 256};
  const std::vector<std::vector<vg::PixelBox>> drawn = CountThreeSeconds(window);
  int clockDrawn = 0;
  for (const std::vector<vg::PixelBox>& boxes : drawn) {
    EXPECT_TRUE(Inside(boxes, {clockArea, timesArea}, kScale));
    clockDrawn += Covers(boxes, 312, 171, kScale) ? 1 : 0;
  }
  EXPECT_GE(clockDrawn, 2);
  EXPECT_LE(clockDrawn, 4);
  EXPECT_LE(drawn.size(), 9u);  // the clock and the two times, at most once a second each

  // What the window kept, drawn in pieces, is what a whole frame of the same state gives.
  Refresh(2);
  window.RenderAtDrawScale();
  fw::OffscreenWindow fresh(Ui());
  EXPECT_EQ(Differing(*window.LastImage(), fresh.Render(kScale)), 0);

  // The compact strip: its clock only.
  plugin->ShowCompactView();
  window.RenderAtDrawScale();
  for (const std::vector<vg::PixelBox>& boxes : CountThreeSeconds(window)) {
    EXPECT_TRUE(Inside(boxes, {{40, 10, 280, 90}}, kScale));
  }
  EXPECT_EQ(Differing(*window.LastImage(), fresh.Render(kScale)), 0);
}

TEST_F(RefreshTest, AnOpenWorkLogPageRedrawsOnlyTheRowAndTotalThatCount) {
  constexpr float kScale = 1.25f;
  Ui().Resize(840, 468, kScale, false);
  plugin->OpenSettings();
  fw::OffscreenWindow window(Ui());
  window.RenderAtDrawScale();
  Click(korvelin::TabTable().x[1] + 5, 99);
  Ui().OnMouseMove(420, 40);  // off the overlay
  Refresh(0);
  window.RenderAtDrawScale();
  Refresh(0);
  window.RenderAtDrawScale();
  EXPECT_TRUE(window.LastDrawn().empty());

  // The first counted tick opens the entry; from then on its line (the duration) and the total change once a second.
  SetRunning(*plugin, true);
  for (int i = 0; i < 3; ++i) {
    Tick(0.1, *plugin);
    window.RenderAtDrawScale();
  }
  const fw::Rect firstLine{56, 146, 786, 172};
  const fw::Rect total{348, 340, 652, 368};
  const std::vector<std::vector<vg::PixelBox>> drawn = CountThreeSeconds(window);
  for (const std::vector<vg::PixelBox>& boxes : drawn) EXPECT_TRUE(Inside(boxes, {firstLine, total}, kScale));
  EXPECT_GE(drawn.size(), 2u);
  EXPECT_LE(drawn.size(), 6u);

  fw::OffscreenWindow fresh(Ui());
  EXPECT_EQ(Differing(*window.LastImage(), fresh.Render(kScale)), 0);
}

TEST_F(RefreshTest, WithTheEditorClosedNothingIsRefreshed) {
  plugin->CloseEditor();
  Refresh(2, true);  // must not reach for a window that is gone
  EXPECT_EQ(plugin->GetEditor(), nullptr);
}

}  // namespace
}  // namespace layout_test
