// The display refresh on a real plug-in under the fake clock: the model's values, the status words, the budget,
// and the per-refresh housekeeping.
#include <cstdint>

#include "editor/display_model.h"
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
};

TEST_F(RefreshTest, BeforeTheFirstRefreshTheDisplayShowsItsCreationValues) {
  const korvelin::DisplayModel& m = Model();
  EXPECT_EQ(m.versionText, "v1.0");
  EXPECT_EQ(m.status, static_cast<int>(DisplayStatus::Waiting));
  EXPECT_TRUE(m.running);
  EXPECT_FALSE(m.countsContinuously);
  EXPECT_EQ(m.hourlyRate, 50.0);

  Refresh();
  EXPECT_EQ(Model().versionText, "v1.3.0");
  EXPECT_TRUE(Model().countsContinuously) << "this system counts by hand only";
  EXPECT_FALSE(Model().running);
  EXPECT_FALSE(Model().earningsVisible);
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
    s.workLog.entries = {
        {"a", "alice", now - 600, now - 300, "", false, 0},                   // today: 300
        {"b", "alice", now - 200, now - 100, "", true, 0},                    // deleted: nothing
        {"c", "alice", now - 50, now - 80, "", false, 0},                     // ends before it starts: 0
        {"d", "bob", now - 1000, now - 900, "", false, 0},                    // another person: total only
        {"e", "alice", now - 3 * 86400, now - 3 * 86400 + 60, "", false, 0},  // another day: total only
    };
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

TEST_F(RefreshTest, AnOpenOverlayIsRepaintedAtEveryRefresh) {
  plugin->OpenSettings();
  vg::Image image(840, 468);
  Ui().Draw(image, 1.0f, true);
  fw::Control& overlay = Tagged(korvelin::kTagOverlay);
  ASSERT_FALSE(overlay.IsDirty());
  Refresh();
  EXPECT_TRUE(overlay.IsDirty());
}

TEST_F(RefreshTest, WithTheEditorClosedNothingIsRefreshed) {
  plugin->CloseEditor();
  Refresh(2, true);  // must not reach for a window that is gone
  EXPECT_EQ(plugin->GetEditor(), nullptr);
}

}  // namespace
}  // namespace layout_test
