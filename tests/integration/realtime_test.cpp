// The audio path through the real entry points does nothing a real-time thread must not: no allocation or free, no
// lock, no yield, no sleep, parameter changes included. And the guard that says so catches each of these faults when
// a plug-in's audio block commits it (a test-only plug-in does, one fault per value of its parameter).
#include <gtest/gtest.h>

#include <vector>

#include "allocation_counter.h"
#include "deliverables.h"
#include "fault_list.h"

namespace integration {
namespace {

using testing_support::RealTimeFaults;
using testing_support::RealTimeGuard;

constexpr const char* kNotCounted = "allocations and frees are not counted in sanitizer builds";

class RealTimeTest : public DeliverableTest {};

TEST_P(RealTimeTest, ProcessDoesNothingARealTimeThreadMustNot) {
  Load();
  auto instance = Create();
  // Each sample size runs with both layouts, re-activating for every pair so the measured blocks
  // use exactly that configuration at 512 frames.
  for (const kvhost::SampleSize size : {kvhost::SampleSize::k32, kvhost::SampleSize::k64}) {
    for (const kvhost::Layout layout : {kvhost::Layout{1, 2}, kvhost::Layout{2, 2}}) {
      Activate(*instance, layout, size, 512);
      std::vector<float> f(512, 0.5f);
      std::vector<double> d(512, 0.5);
      std::vector<float> fo[2] = {std::vector<float>(512), std::vector<float>(512)};
      std::vector<double> dout[2] = {std::vector<double>(512), std::vector<double>(512)};
      // Both input pointers share one buffer of 0.5 samples, so the same pointer arrays serve
      // either layout.
      const float* fin[2] = {f.data(), f.data()};
      float* fout[2] = {fo[0].data(), fo[1].data()};
      const double* din[2] = {d.data(), d.data()};
      double* dou[2] = {dout[0].data(), dout[1].data()};
      // Changes queued on the host side reach the plug-in inside the measured blocks.
      std::string error;
      // Queued before the guard exists, so the changes are delivered inside the guarded blocks;
      // the hourly-rate check after the loops shows they arrived.
      ASSERT_TRUE(instance->SetParam(kHourlyRate, 120, kvhost::ValueKind::kPlain, &error));
      ASSERT_TRUE(instance->SetParam(kTimerRunning, 1, kvhost::ValueKind::kPlain, &error));
      RealTimeFaults faults;
      {
        // The guard watches only while it is in scope; Faults() is read before it is destroyed, so
        // the counts cover the eight blocks and nothing after them.
        RealTimeGuard guard;
        for (int block = 0; block < 8; ++block) {
          // The double or float overload is chosen to match the sample size that Activate was
          // given.
          const bool ok =
              size == kvhost::SampleSize::k64 ? instance->Process(din, dou, 512) : instance->Process(fin, fout, 512);
          ASSERT_TRUE(ok);
        }
        faults = guard.Faults();
      }
      EXPECT_TRUE(faults.None()) << faults.Describe();
      instance->Deactivate();
    }
  }
  EXPECT_EQ(instance->Params()[kHourlyRate].value, 120.0);
  // The skip comes last so every check above still runs and reports; it only marks the result as
  // partial when allocator calls could not be counted.
  if (!RealTimeGuard::CountsAllocations()) GTEST_SKIP() << kNotCounted << "; locks, yields and sleeps were";
}

INSTANTIATE_TEST_SUITE_P(Formats, RealTimeTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()),
                         DeliverableName);

TEST(RealTimeGuardTest, CatchesEveryFaultInAPluginsAudioBlock) {
  using namespace fault_plugin;
  struct Case {
    Fault fault;
    const char* what;
    // Points at the RealTimeFaults counter that must rise for this fault; it is read through
    // faults.*c.counted.
    std::size_t RealTimeFaults::*counted;
  };
  const Case cases[] = {
      {kMalloc, "malloc", &RealTimeFaults::allocations},
      {kCalloc, "calloc", &RealTimeFaults::allocations},
      {kRealloc, "realloc", &RealTimeFaults::allocations},
      {kAlignedAlloc, "aligned_alloc", &RealTimeFaults::allocations},
      {kPosixMemalign, "posix_memalign", &RealTimeFaults::allocations},
      {kOperatorNew, "operator new", &RealTimeFaults::allocations},
      {kFree, "free", &RealTimeFaults::frees},
      {kMutex, "std::mutex", &RealTimeFaults::locks},
      {kMutexTryLock, "std::mutex::try_lock", &RealTimeFaults::locks},
      {kSharedMutexShared, "std::shared_mutex::lock_shared", &RealTimeFaults::locks},
      {kSharedMutexExclusive, "std::shared_mutex::lock", &RealTimeFaults::locks},
      {kYield, "std::this_thread::yield", &RealTimeFaults::yields},
      {kSleep, "std::this_thread::sleep_for", &RealTimeFaults::sleeps},
  };
  const bool countsAllocations = RealTimeGuard::CountsAllocations();
  kvhost::MainLoop loop;
  kvhost::HostOptions options;
  options.printPluginLog = false;
  std::string error;
  auto module = kvhost::Module::Load(KV_FAULT_PLUGIN_PATH, loop, options, &error);
  ASSERT_TRUE(module) << error;
  auto instance = module->CreateInstance(0, &error);
  ASSERT_TRUE(instance) << error;
  // 48 kHz, 64-frame blocks and 64-bit samples, matching the double buffers below.
  ASSERT_TRUE(instance->Activate(48000, 64, {2, 2}, kvhost::SampleSize::k64, &error)) << error;
  std::vector<double> in(64, 0.25);
  std::vector<double> out[2] = {std::vector<double>(64), std::vector<double>(64)};
  const double* ins[2] = {in.data(), in.data()};
  double* outs[2] = {out[0].data(), out[1].data()};

  // Selects the fault (the block that brings the change commits it unobserved), then watches one block commit it.
  auto faultsOf = [&](Fault fault) {
    EXPECT_TRUE(instance->SetParam(0, fault, kvhost::ValueKind::kPlain, &error)) << error;
    EXPECT_TRUE(instance->Process(ins, outs, 64));
    // Created after the selecting block, so only the second block's calls are counted; it is
    // destroyed when the lambda returns.
    RealTimeGuard guard;
    EXPECT_TRUE(instance->Process(ins, outs, 64));
    return guard.Faults();
  };
  // With no fault selected the guard must see nothing, otherwise each case below could pass on a
  // fault the plug-in commits anyway.
  EXPECT_TRUE(faultsOf(kNoFault).None()) << faultsOf(kNoFault).Describe();
  for (const Case& c : cases) {
    const RealTimeFaults faults = faultsOf(c.fault);
    // Allocator cases are skipped only after faultsOf has run, so the plug-in still steps through
    // every fault in order.
    const bool allocator = c.counted == &RealTimeFaults::allocations || c.counted == &RealTimeFaults::frees;
    if (allocator && !countsAllocations) continue;
    EXPECT_GE(faults.*c.counted, 1u) << c.what << " was not caught: " << faults.Describe();
  }
  instance->Deactivate();
  if (!countsAllocations) GTEST_SKIP() << kNotCounted << "; locks, yields and sleeps were caught";
}

}  // namespace
}  // namespace integration
