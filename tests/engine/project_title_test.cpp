/*
 * Checks how a project name is taken from the host's window. ParseProjectTitle cuts a title by a
 * per-host rule, RuleForHost chooses that rule from the host id, and platform::ChooseMainWindow
 * picks the top-level window to read. The engine fixture then drives the periodic poll that feeds
 * GetProjectName, alongside a typed custom name and the project-name-from-DAW parameter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine_fixture.h"
#include "korvelin/project_title.h"
#include "platform/main_window.h"

using korvelin::ParseProjectTitle;
using korvelin::ProjectTitleRule;
using R = korvelin::ProjectTitleRule;

namespace {

// An empty result means the title does not fit the rule. The dash rules split at " - ". Generic
// takes the last part and drops leading stars and spaces and one extension. ProTools needs "Edit:
// " or "Mix: " exactly. Reaper drops ".RPP" or ".rpp" and a bracketed part. Qtractor needs the em
// dash and keeps the file name without its path, extension, star and trailing bracketed status.
TEST(ProjectTitle, RulesCutTheExampleTitles) {
  struct Case {
    const char* title;
    ProjectTitleRule rule;
    const char* name;
  };
  const Case cases[] = {
      {"Cubase Pro Project - Song.cpr", R::AfterFirstDash, "Song"},
      {"Song [C:\\Music\\Song.RPP] - REAPER 7.0", R::Reaper, "Song"},
      {"Edit: Song", R::ProTools, "Song"},
      {"Mix: Song", R::ProTools, "Song"},
      {"mix: Song", R::ProTools, ""},
      {"Edit:Song", R::ProTools, ""},
      {"Song [Song] - Ableton Live 12 Suite", R::Ableton, "Song"},
      {"Song [x]", R::Ableton, "Song"},
      {"Song.flp - FL Studio 2024", R::FlStudio, "Song"},
      {"Song.flp", R::FlStudio, ""},
      {"Host - Project - Song", R::Generic, "Song"},
      {"*Song.als", R::Generic, "Song"},
      {"  ** *  ", R::Generic, ""},
      {"Song.RPP - REAPER", R::Reaper, "Song"},
      {"Song.rpp - REAPER", R::Reaper, "Song"},
      {"Song.Rpp - REAPER", R::Reaper, "Song.Rpp"},
      {"Song [sub] - REAPER", R::Reaper, "Song"},
      {"[Unsaved project] - REAPER 7", R::Reaper, "[Unsaved project]"},
      {"Song - other", R::Reaper, "Song"},
      {"Song", R::Reaper, ""},
      {"Song.als.als", R::Generic, "Song.als"},
      {".flp", R::Generic, ""},
      {"A - B - C", R::AfterFirstDash, "B - C"},
      {"A - B - C", R::Generic, "C"},
      {"A - B - C", R::BeforeFirstDash, "A"},
      {"Solo", R::BeforeFirstDash, "Solo"},
      {"Solo", R::Generic, "Solo"},
      {"Solo", R::AfterFirstDash, ""},
      {"Project - ", R::Generic, "Project -"},
      // Linux hosts' real titles: Ardour (dirty sessions get a "*" in front, snapshots a part of their own), qtractor
      // (the session file's path and an em dash).
      {"Night Drive - Ardour", R::BeforeFirstDash, "Night Drive"},
      {"*Night Drive - Ardour", R::BeforeFirstDash, "Night Drive"},
      {"Night Drive - take 2 - Ardour", R::BeforeFirstDash, "Night Drive"},
      {"/path/to/Night_Drive.qtr \xE2\x80\x94 Qtractor", R::Qtractor, "Night_Drive"},
      {"/home/me/Night Drive.qts* \xE2\x80\x94 Qtractor", R::Qtractor, "Night Drive"},
      {"Untitled1 \xE2\x80\x94 Qtractor", R::Qtractor, "Untitled1"},
      {"/path/to/Night_Drive.qtr [modified] \xE2\x80\x94 Qtractor", R::Qtractor, "Night_Drive"},
      {"/path/[x] to/Night Drive [Mix].qtr [ge\xC3\xA4ndert] \xE2\x80\x94 Qtractor", R::Qtractor, "Night Drive [Mix]"},
      {"/path/to/Night_Drive.qtr - Qtractor", R::Qtractor, ""},
      {"Qtractor", R::Qtractor, ""},
      {"Night_Drive.qtr", R::Generic, "Night_Drive"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseProjectTitle(c.title, c.rule), c.name) << c.title;
}

// Host ids must be spelled as the lookup knows them: "Pro Tools" with a space falls back to
// Generic while "ProTools" gets its own rule, and an empty name gives Generic.
TEST(ProjectTitle, HostNamesChooseTheirRule) {
  struct Case {
    const char* host;
    ProjectTitleRule rule;
  };
  const Case cases[] = {{"REAPER", R::Reaper},          {"Pro Tools", R::Generic},  {"ProTools", R::ProTools},
                        {"Cubase 13", R::AfterFirstDash}, {"Nuendo", R::AfterFirstDash},
                        {"FL Studio (Fruity)", R::FlStudio}, {"Ableton Live 12", R::Ableton},
                        {"Logic Pro", R::BeforeFirstDash},  {"PreSonus Studio One", R::AfterFirstDash},
                        {"Bitwig Studio", R::BeforeFirstDash}, {"Ardour", R::BeforeFirstDash},
                        {"Mixbus", R::BeforeFirstDash}, {"Qtractor", R::Qtractor}, {"", R::Generic}};
  for (const Case& c : cases) EXPECT_EQ(korvelin::RuleForHost(fw::LookUpHostId(c.host)), c.rule) << c.host;
}

// Only titled windows count, compared by area: first and second both cover 5000, so the earlier
// one, index 2, wins, and the untitled 2000 x 2000 window is skipped. A window of zero or negative
// width does not count, and with no candidate the result is -1.
TEST(MainWindow, LargestTitledWindowWinsAndTheFirstWinsTies) {
  using testing_support::Window;
  std::vector<platform::TopLevelWindow> windows = {Window("", 2000, 2000), Window("small", 10, 10),
                                                   Window("first", 100, 50), Window("second", 50, 100)};
  EXPECT_EQ(platform::ChooseMainWindow(windows), 2);
  // A maximised window counts as shown; any other by its restored placement.
  windows[1].maximised = true;
  windows[1].shownRect = {0, 0, 1920, 1080};
  EXPECT_EQ(platform::ChooseMainWindow(windows), 1);
  windows[1].maximised = false;
  windows[3].shownRect = {0, 0, 0, 0};  // minimised: measured by its restored rectangle
  windows[3].normalRect = {0, 0, 200, 200};
  // The minimised window's restored area of 40000 now beats 5000.
  EXPECT_EQ(platform::ChooseMainWindow(windows), 3);
  EXPECT_EQ(platform::ChooseMainWindow({Window("zero", 0, 100), Window("negative", -5, 10)}), -1);
  EXPECT_EQ(platform::ChooseMainWindow({}), -1);
}

class ProjectNamePoll : public testing_support::EngineTest {};

// The first step reads the window at once, but a rename is seen only after the two-second period,
// here after 2.1 s more of ticks. A typed name is trimmed of spaces and a trailing star and holds
// until it is cleared; after that, the next full step takes the window's name again.
TEST_F(ProjectNamePoll, FollowsTheWindowUntilTheUserTypesAName) {
  services_.windows = {testing_support::Window("Ardour - MySong", 800, 600)};
  auto k = Make();
  Tick(0.1, *k);
  EXPECT_EQ(k->GetProjectName(), "MySong");

  services_.windows[0].title = "Ardour - Renamed";
  Tick(0.1, *k);
  EXPECT_EQ(k->GetProjectName(), "MySong");  // at most every 2 s
  for (int i = 0; i < 20; ++i) Tick(0.1, *k);
  EXPECT_EQ(k->GetProjectName(), "Renamed");

  k->SetCustomProjectName("  My Song*  ");
  EXPECT_EQ(k->GetProjectName(), "My Song");
  EXPECT_TRUE(k->CustomName());
  for (int i = 0; i < 30; ++i) Tick(0.1, *k);
  EXPECT_EQ(k->GetProjectName(), "My Song");

  k->SetCustomProjectName("");  // refilled at the next full step
  Tick(0.1, *k);
  EXPECT_EQ(k->GetProjectName(), "Renamed");

  // Off: no query, the name stays; on again: custom name ends and the query runs at once.
  k->SetCustomProjectName("Typed");
  k->GetParam(korvelin::kParamProjectNameFromDaw)->Set(0.0);
  for (int i = 0; i < 25; ++i) Tick(0.1, *k);
  EXPECT_TRUE(k->CustomName());
  k->GetParam(korvelin::kParamProjectNameFromDaw)->Set(1.0);
  Tick(0.1, *k);
  EXPECT_FALSE(k->CustomName());
  EXPECT_EQ(k->GetProjectName(), "Renamed");

  services_.windows.clear();  // no window: the stored name stays
  for (int i = 0; i < 25; ++i) Tick(0.1, *k);
  EXPECT_EQ(k->GetProjectName(), "Renamed");
}

// The window lookup is shared: 32 instances stepping every 0.1 s for ten seconds cause five
// lookups in total, one per two-second period, not one per instance. An instance made after the
// title changed and the period ran out triggers one more lookup and sees the new title.
TEST_F(ProjectNamePoll, InstancesShareOneWindowLookupPerPeriod) {
  services_.windows = {testing_support::Window("Ardour - Shared", 800, 600)};
  std::vector<std::unique_ptr<korvelin::Korvelin>> instances;
  for (int i = 0; i < 32; ++i) instances.push_back(Make());
  // Ten seconds of full idle steps, every instance at every step.
  for (int step = 0; step < 100; ++step) {
    for (auto& k : instances) k->OnIdle();
    services_.Advance(0.1);
  }
  EXPECT_EQ(services_.windowLookups, 5);
  for (auto& k : instances) EXPECT_EQ(k->GetProjectName(), "Shared");

  // A new instance takes the window as it is now.
  services_.windows[0].title = "Ardour - Renamed";
  services_.Advance(0.5);
  instances.push_back(Make());
  instances.back()->OnIdle();
  EXPECT_EQ(instances.back()->GetProjectName(), "Renamed");
  EXPECT_EQ(services_.windowLookups, 6);
}

}  // namespace
