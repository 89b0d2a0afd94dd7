// The host library against the probe CLAP plug-in built beside these tests.
#include <gtest/gtest.h>

#include <chrono>

#include "audio_run.h"
#include "module.h"

namespace kvhost {
namespace {

// Members are destroyed in reverse order: the instance goes first, then the module that created
// it, and the loop last.
struct Loaded {
  MainLoop loop;
  std::unique_ptr<Module> module;
  std::unique_ptr<Instance> instance;
};

// Returns nullptr after a non-fatal failure that carries the error text, so each caller still has
// to ASSERT_TRUE the result. The struct lives on the heap, so moving the returned pointer never
// moves the loop that Module::Load was given.
std::unique_ptr<Loaded> LoadProbe(const HostOptions& options) {
  auto loaded = std::make_unique<Loaded>();
  std::string error;
  loaded->module = Module::Load(KV_PROBE_CLAP_PATH, loaded->loop, options, &error);
  EXPECT_NE(loaded->module, nullptr) << error;
  if (!loaded->module) return nullptr;
  loaded->instance = loaded->module->CreateInstance(0, &error);
  EXPECT_NE(loaded->instance, nullptr) << error;
  if (!loaded->instance) return nullptr;
  return loaded;
}

// If no parameter has this name, value() throws std::bad_optional_access, so the test fails
// instead of reading an empty optional.
double ParamValue(Instance& instance, const char* name) { return instance.FindParam(name).value().value; }

// The probe reports the host name it was handed as the text of its "Host" parameter.
TEST(ProbeClap, ClassInfoAndTheHostNameTheInstanceWasGiven) {
  HostOptions options;
  options.hostName = "Probe Host 1";
  auto loaded = LoadProbe(options);
  ASSERT_TRUE(loaded);
  const ModuleInfo& info = loaded->module->Info();
  ASSERT_EQ(info.classes.size(), 1u);
  EXPECT_EQ(info.classes[0].id, "org.kv.probe");
  EXPECT_EQ(info.classes[0].subCategories, "audio-effect|utility|stereo");
  EXPECT_EQ(loaded->instance->FindParam("Host")->text, "Probe Host 1");
}

TEST(ProbeClap, ParameterChangesReachProcessInBothSampleSizes) {
  auto loaded = LoadProbe(HostOptions{});
  ASSERT_TRUE(loaded);
  Instance& probe = *loaded->instance;
  std::string error;
  // Parameter 1 is the one the probe lists as "Gain": a plain 0.5 reads back as 0.5 before any
  // activation.
  ASSERT_TRUE(probe.SetParam(1, 0.5, ValueKind::kPlain, &error)) << error;
  EXPECT_EQ(ParamValue(probe, "Gain"), 0.5) << "inactive: applied through flush";
  // The same instance is activated once per sample size, so it must be deactivated at the end of
  // each round.
  for (const SampleSize size : {SampleSize::k32, SampleSize::k64}) {
    ASSERT_TRUE(probe.Activate(48000, 256, Layout{2, 2}, size, &error)) << error;
    ASSERT_TRUE(probe.SetParam(1, 0.25, ValueKind::kNormalized, &error));  // 0.25 of 0 .. 2
    const auto run = RunBlocks(probe, Layout{2, 2}, size, 48000, 256, 4);
    ASSERT_TRUE(run);
    // A normalized 0.25 times the range of 2 gives a plain gain of 0.5, so the output peak must be
    // half the input peak in both sample sizes.
    EXPECT_NEAR(run->outputPeak, run->inputPeak * 0.5, 1e-6);
    probe.Deactivate();
  }
  // Only the 2-in, 2-out layout is accepted, and the refusal names it.
  EXPECT_FALSE(probe.Activate(48000, 256, Layout{1, 1}, SampleSize::k32, &error));
  EXPECT_NE(error.find("2-2"), std::string::npos) << error;
}

TEST(ProbeClap, TimersRegisteredAtInitRunWithTheMainLoopOnly) {
  auto loaded = LoadProbe(HostOptions{});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(ParamValue(*loaded->instance, "Ticks"), 0);
  // Polls for at most 500 × 10 ms = 5 s and stops early once three timer ticks have been seen.
  for (int i = 0; i < 500 && ParamValue(*loaded->instance, "Ticks") < 3; ++i) {
    loaded->loop.RunFor(std::chrono::milliseconds(10));
  }
  EXPECT_GE(ParamValue(*loaded->instance, "Ticks"), 3);
  EXPECT_EQ(loaded->module->Counts().timersRegistered, 1u);

  HostOptions noLoop;
  // Without a run loop on offer, the timer is never driven: after 50 ms of loop, Ticks is still 0.
  noLoop.offerRunLoop = false;
  auto without = LoadProbe(noLoop);
  ASSERT_TRUE(without);
  without->loop.RunFor(std::chrono::milliseconds(50));
  EXPECT_EQ(ParamValue(*without->instance, "Ticks"), 0);
}

TEST(ProbeClap, StateRoundTripsOneBytePerCallAndBadStateIsRefused) {
  HostOptions options;
  // Every stream read and write moves one byte, so the call counts must equal the byte counts.
  options.oneBytePerStreamCall = true;
  auto a = LoadProbe(options);
  auto b = LoadProbe(options);
  ASSERT_TRUE(a && b);
  std::string error;
  ASSERT_TRUE(a->instance->SetParam(1, 1.5, ValueKind::kPlain, &error));
  StateBlob state;
  ASSERT_TRUE(a->instance->SaveState(&state, &error)) << error;
  // 12 bytes of state took 12 write calls, one byte each.
  EXPECT_EQ(state.component.size(), 12u);
  EXPECT_EQ(state.writeCalls, 12u);
  ASSERT_TRUE(b->instance->LoadState(state, &error)) << error;
  EXPECT_EQ(b->instance->LastLoadReadCalls(), 12u);
  EXPECT_EQ(ParamValue(*b->instance, "Gain"), 1.5);

  // The refused blobs are an empty one, a 6-byte one, and a 12-byte one whose first byte differs
  // from the first bad blob's.
  for (StateBlob bad : {StateBlob{}, StateBlob{{'K', 'V', 'P', 'R', 1, 2}, {}, 0},
                        StateBlob{{'X', 'V', 'P', 'R', 0, 0, 0, 0, 0, 0, 0, 0}, {}, 0}}) {
    EXPECT_FALSE(b->instance->LoadState(bad, &error));
    // Gain stays at the 1.5 loaded from a, so a failed load leaves no partly applied state behind.
    EXPECT_EQ(ParamValue(*b->instance, "Gain"), 1.5) << "a refused state changes nothing";
  }
}

}  // namespace
}  // namespace kvhost
