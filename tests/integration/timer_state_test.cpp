// Time counted on the idle tick of a dlopened plug-in, with real time (fakes cannot reach into the module), and
// the state that carries it: saved, restored into fresh instances, refused when it is not a state.
#include <gtest/gtest.h>

#include <thread>

#include "deliverables.h"

namespace integration {
namespace {

constexpr double kCountSeconds = 1.5;

class TimerStateTest : public DeliverableTest {
 protected:
  // "Timer running" on in every instance until the first of them (the oldest, which counts) has logged kCountSeconds,
  // then off again.
  void CountWhileRunning(std::initializer_list<kvhost::Instance*> instances) {
    for (kvhost::Instance* i : instances) SetValue(*i, kTimerRunning, 1);
    kvhost::Instance& oldest = **instances.begin();
    EXPECT_TRUE(RunLoopUntil([&] { return SavedState(oldest).WorkLogSeconds() >= kCountSeconds; }));
    for (kvhost::Instance* i : instances) SetValue(*i, kTimerRunning, 0);
  }
};

TEST_P(TimerStateTest, OnlyTheOldestInstanceCountsOnTheHostsTimer) {
  kvhost::Module& module = Load();
  auto first = Create();
  auto second = Create();
  Activate(*first);
  Activate(*second);
  CountWhileRunning({first.get(), second.get()});
  // One 20 ms timer per instance, on the host's main loop, which ticked while they counted.
  EXPECT_EQ(module.Counts().timersRegistered, 2u);
  EXPECT_GT(module.Counts().timerCalls, 2u);

  const StateView a = SavedState(*first);
  const StateView b = SavedState(*second);
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_GT(a.WorkLogSeconds(), 1.0);
  EXPECT_LT(a.WorkLogSeconds(), 5.0);
  EXPECT_EQ(b.WorkLogEntries(), 0u);  // the second instance saw another counting

  // When the oldest goes, the next one counts.
  first->Deactivate();
  first.reset();
  CountWhileRunning({second.get()});
  EXPECT_GT(SavedState(*second).WorkLogSeconds(), 1.0);
}

TEST_P(TimerStateTest, TheWrappersOwnTickCountsWhenTheHostOffersNoTimer) {
  kvhost::Module& module = Load(Options(/*offerRunLoop=*/false));
  auto instance = Create();
  Activate(*instance);
  CountWhileRunning({instance.get()});
  EXPECT_EQ(module.Counts().timersRegistered, 0u);
  EXPECT_GT(SavedState(*instance).WorkLogSeconds(), 1.0);
}

// Counted time is state the host must save: it hears so (CLAP markDirty, VST3 IComponentHandler2::setDirty) soon
// after counting starts, then at most every 10 s, and once when the span closes, from its own timer or run loop and
// from the wrapper's own thread alike.
TEST_P(TimerStateTest, TheHostHearsThatCountedTimeWantsSaving) {
  for (const bool offerRunLoop : {true, false}) {
    SCOPED_TRACE(offerRunLoop ? "host timers" : "the wrapper's own tick");
    kvhost::Module& module = Load(Options(offerRunLoop));
    auto instance = Create();
    Activate(*instance);
    RunLoop(200);
    EXPECT_EQ(module.Counts().dirtyMarks, 0u);  // nothing changed yet
    SetValue(*instance, kTimerRunning, 1);
    EXPECT_TRUE(RunLoopUntil([&] { return module.Counts().dirtyMarks >= 1; }));
    RunLoop(1500);
    EXPECT_EQ(module.Counts().dirtyMarks, 1u);  // the next mark is 10 s away
    SetValue(*instance, kTimerRunning, 0);
    EXPECT_TRUE(RunLoopUntil([&] { return module.Counts().dirtyMarks >= 2; }));
    RunLoop(300);
    EXPECT_EQ(module.Counts().dirtyMarks, 2u);
    instance.reset();
    module_.reset();
  }
}

TEST_P(TimerStateTest, StateRestoresIntoAFreshInstanceThroughOneByteStreams) {
  for (const bool oneByte : {false, true}) {
    SCOPED_TRACE(oneByte ? "one byte per call" : "whole streams");
    Load(Options(true, oneByte));
    kvhost::StateBlob saved;
    {
      auto instance = Create();
      Activate(*instance);
      SetValue(*instance, kHourlyRate, 85);
      CountWhileRunning({instance.get()});
      saved = Save(*instance);
    }
    const StateView view = ReadState(saved.component);
    ASSERT_TRUE(view.ok);
    EXPECT_GT(view.WorkLogSeconds(), 1.0);
    if (oneByte) {
      EXPECT_EQ(saved.writeCalls, saved.component.size());
    }

    auto fresh = Create();
    std::string error;
    ASSERT_TRUE(fresh->LoadState(saved, &error)) << error;
    if (oneByte) {
      EXPECT_GT(fresh->LastLoadReadCalls(), saved.component.size());
    }
    EXPECT_EQ(fresh->Params()[kHourlyRate].value, 85.0);
    // Everything comes back: saved again, the bytes are the same.
    EXPECT_EQ(Save(*fresh).component, saved.component);
    fresh.reset();
    module_.reset();
  }
}

TEST_P(TimerStateTest, ARestoredStateStartsPaused) {
  Load();
  auto instance = Create();
  const std::vector<std::uint8_t> known = MakeState("Known Project", "KORVELIN-LOG\t1\n", 64);
  kvhost::StateBlob blob;
  blob.component = known;
  std::string error;
  ASSERT_TRUE(instance->LoadState(blob, &error)) << error;
  const auto params = instance->Params();
  EXPECT_EQ(params[kTimerRunning].value, 0.0);
  EXPECT_EQ(params[kHourlyRate].value, 64.0);
  const StateView view = SavedState(*instance);
  EXPECT_EQ(view.projectName, "Known Project");
  EXPECT_EQ(view.personName, "Known Person");
}

TEST_P(TimerStateTest, BadStatesAreRefusedAndChangeNothing) {
  Load();
  auto source = Create();
  Activate(*source);
  SetValue(*source, kCurrency, 3);
  CountWhileRunning({source.get()});
  const kvhost::StateBlob good = Save(*source);
  const StateView goodView = ReadState(good.component);
  ASSERT_TRUE(goodView.ok);

  auto target = Create();
  SetValue(*target, kHourlyRate, 77);
  const kvhost::StateBlob before = Save(*target);
  std::string error;
  auto expectRefused = [&](const std::vector<std::uint8_t>& bytes, const std::string& what) {
    kvhost::StateBlob bad;
    bad.component = bytes;
    EXPECT_FALSE(target->LoadState(bad, &error)) << what;
    EXPECT_EQ(Save(*target).component, before.component) << what;
  };
  expectRefused({}, "an empty stream");
  expectRefused(std::vector<std::uint8_t>(300, 0xA5), "garbage");
  std::vector<std::uint8_t> wrongVersion = good.component;
  wrongVersion[0] = 0;
  expectRefused(wrongVersion, "version 0");  // a newer version's state is refused as well, but kept (restore_test)
  std::vector<std::uint8_t> negativeLength = good.component;
  negativeLength[12] = 0xFF, negativeLength[13] = 0xFF, negativeLength[14] = 0xFF, negativeLength[15] = 0xFF;
  expectRefused(negativeLength, "a negative text length");
  // Every cut before the parameter values is refused; a cut among them or in the album block is still a state.
  for (std::size_t n = 1; n < goodView.paramsOffset; ++n) {
    expectRefused(std::vector<std::uint8_t>(good.component.begin(), good.component.begin() + static_cast<long>(n)),
                  "cut at " + std::to_string(n));
  }
  for (std::size_t n = goodView.paramsOffset; n < good.component.size(); n += 7) {
    kvhost::StateBlob cut;
    cut.component.assign(good.component.begin(), good.component.begin() + static_cast<long>(n));
    EXPECT_TRUE(target->LoadState(cut, &error)) << "cut at " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, TimerStateTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()),
                         DeliverableName);

}  // namespace
}  // namespace integration
