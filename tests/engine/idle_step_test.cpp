/*
 * Tests the idle step that counts working time under the fake clock. A full step reads the running
 * parameter, opens or closes a span in the work log and adds the elapsed time to the session. A
 * step within 0.1 s of the last full step is throttled. Further cases cover several instances,
 * where only the oldest registered one counts, as well as status-message expiry, log reset, the
 * person and id taken at construction, and the default parameters.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "korvelin/instance_registry.h"

using korvelin::kStatusCounting;
using korvelin::kStatusOtherInstance;
using korvelin::kStatusPaused;
using testing_support::EngineTest;

namespace {

class IdleStepTest : public EngineTest {};

double LoggedSeconds(const korvelin::ProjectState& s) {
  double sum = 0.0;
  for (std::size_t i = 0; i < s.workLog.Size(); ++i) sum += korvelin::EntrySeconds(s.workLog.Entry(i));
  return sum;
}

TEST_F(IdleStepTest, CountsWhileRunningAndClosesAtTheStepThatSeesItOff) {
  auto k = Make();
  Tick(0.1, *k);  // first step: paused
  EXPECT_EQ(k->LastStatusCode(), kStatusPaused);
  SetRunning(*k, true);
  Tick(0.1, *k);  // span opens at this step
  EXPECT_EQ(k->LastStatusCode(), kStatusCounting);
  // The span opens at time t, ten more steps follow, and the closing step sees t+1.1, so 1.1 s is
  // logged.
  for (int i = 0; i < 10; ++i) Tick(0.1, *k);
  SetRunning(*k, false);
  Tick(0.1, *k);  // closes and still hands over its own increase
  EXPECT_EQ(k->LastStatusCode(), kStatusPaused);
  auto s = State(*k);
  ASSERT_EQ(s.workLog.Size(), 1u);
  EXPECT_NEAR(LoggedSeconds(s), 1.1, 1e-4);  // wall-clock seconds near 1.75e9 keep ~0.2 us
  EXPECT_NEAR(s.sessionSeconds, 1.1, 1e-6);
  EXPECT_EQ(s.workLog.Entry(0).person, "alice");
  // Further steps while paused must not add anything to the log.
  for (int i = 0; i < 5; ++i) Tick(0.1, *k);
  EXPECT_NEAR(LoggedSeconds(State(*k)), 1.1, 1e-4);
}

TEST_F(IdleStepTest, StartAndStopBetweenTwoFullStepsCountsNothing) {
  auto k = Make();
  // The steady clock is set directly instead of using Tick, so individual steps can fall inside
  // the 0.1 s throttle.
  services_.steady = 3000.0;
  k->OnIdle();
  SetRunning(*k, true);
  services_.steady = 3000.05;
  k->OnIdle();  // throttled: under 0.1 s since the last full step
  SetRunning(*k, false);
  // This is 0.125 s after the last full step, so it runs fully, but running is already off and no
  // span ever opened.
  services_.steady = 3000.125;
  k->OnIdle();
  Tick(0.1, *k);
  auto s = State(*k);
  EXPECT_TRUE(s.workLog.Empty());
  EXPECT_EQ(s.sessionSeconds, 0.0);
}

TEST_F(IdleStepTest, OnlyTheOldestCountsAndTheYoungerTakesOverWithoutBackCredit) {
  auto older = Make();
  auto younger = Make();
  SetRunning(*older, true);
  SetRunning(*younger, true);
  // Both instances are running, yet only the older one counts, while the younger reports the other
  // instance and logs nothing.
  for (int i = 0; i < 5; ++i) Tick(0.1, *older, *younger);
  EXPECT_EQ(older->LastStatusCode(), kStatusCounting);
  EXPECT_TRUE(older->LastCounts());
  EXPECT_EQ(younger->LastStatusCode(), kStatusOtherInstance);
  EXPECT_FALSE(younger->LastCounts());
  EXPECT_TRUE(State(*younger).workLog.Empty());

  older.reset();
  Tick(0.1, *younger);  // opens its span now: nothing from before
  EXPECT_EQ(younger->LastStatusCode(), kStatusCounting);
  // The step that opens a span credits zero, and only the next step adds its 0.1 s.
  EXPECT_EQ(State(*younger).sessionSeconds, 0.0);
  Tick(0.1, *younger);
  EXPECT_NEAR(State(*younger).sessionSeconds, 0.1, 1e-6);
}

TEST_F(IdleStepTest, RegistryKeepsCreationOrderWhenAMiddleInstanceGoes) {
  auto a = Make();
  auto b = Make();
  auto c = Make();
  auto& registry = korvelin::InstanceRegistry::Get();
  EXPECT_TRUE(registry.IsOldest(a.get()));
  b.reset();
  EXPECT_TRUE(registry.IsOldest(a.get()));
  a.reset();
  EXPECT_TRUE(registry.IsOldest(c.get()));
  c.reset();
  int dummy = 0;
  // An address that was never registered is not the oldest, even once the registry is empty.
  EXPECT_FALSE(registry.IsOldest(reinterpret_cast<const korvelin::Korvelin*>(&dummy)));
}

TEST_F(IdleStepTest, StatusMessageExpiresAtTheFirstStepAfterFourSeconds) {
  auto k = Make();
  korvelin::OverlayViewState vs;
  services_.steady = 2000.0;
  k->OnIdle();
  k->UnlinkTeamFile(vs);
  ASSERT_STREQ(k->StatusText(), "UNLINKED - THE LOG STAYS AS IT IS");
  // Expiry needs strictly more than 4 s, so the message survives here and goes at the first step
  // after that.
  services_.steady = 2004.0;  // not yet past set + 4 s
  k->OnIdle();
  EXPECT_NE(k->StatusText(), nullptr);
  services_.steady = 2004.25;
  k->OnIdle();
  EXPECT_EQ(k->StatusText(), nullptr);
}

TEST_F(IdleStepTest, ResetKeepsCountingIntoANewEntry) {
  auto k = Make();
  SetRunning(*k, true);
  for (int i = 0; i < 20; ++i) Tick(0.1, *k);
  // The reset clears the log and the session while the timer stays running, so counting carries on
  // into a single new entry.
  k->ResetWorkLog();
  auto s = State(*k);
  EXPECT_TRUE(s.workLog.Empty());
  EXPECT_EQ(s.sessionSeconds, 0.0);
  Tick(0.1, *k);
  Tick(0.1, *k);
  EXPECT_EQ(State(*k).workLog.Size(), 1u);
}

TEST_F(IdleStepTest, ConstructionTakesPersonAndInstanceIdFromThePlatform) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string person;
  };
  // The person comes from USER, then from USERNAME, and falls back to "Me" when both are empty or
  // missing.
  const Case cases[] = {
      {{{"USER", "alice"}, {"USERNAME", "bob"}}, "alice"},
      {{{"USER", ""}, {"USERNAME", "bob"}}, "bob"},
      {{{"USER", ""}, {"USERNAME", ""}}, "Me"},
      {{}, "Me"},
  };
  for (const Case& c : cases) {
    services_.env = c.env;
    // The first random value, 255, becomes the id prefix as eight lowercase hex digits.
    services_.randoms = {255};
    auto k = Make();
    auto s = State(*k);
    EXPECT_EQ(s.personName, c.person);
    EXPECT_EQ(s.workLog.idPrefix, "000000ff");
  }
}

TEST_F(IdleStepTest, FreshInstanceHasTheDefaultParameters) {
  auto k = Make();
  // There are twelve defaults: parameter 3 starts at 50, parameter 5 at 5, parameter 6 at 1, and
  // the rest at 0.
  const double expected[] = {0, 0, 0, 50, 0, 5, 1, 0, 0, 0, 0, 0};
  ASSERT_EQ(k->NParams(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(k->GetParam(i)->Value(), expected[i]) << i;
  EXPECT_EQ(k->GetParam(0)->DisplayText(0.0), "Paused");
  EXPECT_EQ(k->GetParam(0)->DisplayText(1.0), "Running");
  EXPECT_EQ(k->GetParam(5)->Label(), "min");
  EXPECT_EQ(k->GetParam(8)->DisplayText(1.0), "YYYY-MM-DD");
  EXPECT_FALSE(k->GetParam(3)->CanAutomate());
  // A bool read as exactly 0.5 counts as on.
  k->GetParam(korvelin::kParamTimerRunning)->Set(0.5);
  Tick(0.1, *k);
  EXPECT_EQ(k->LastStatusCode(), kStatusCounting);
}

}  // namespace
