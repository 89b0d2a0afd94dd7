// The audio path through the real entry points allocates nothing and locks nothing, parameter changes included.
#include <gtest/gtest.h>

#include <vector>

#include "allocation_counter.h"
#include "deliverables.h"

namespace integration {
namespace {

class RealTimeTest : public DeliverableTest {};

TEST_P(RealTimeTest, ProcessAllocatesAndLocksNothing) {
  Load();
  auto instance = Create();
  for (const kvhost::SampleSize size : {kvhost::SampleSize::k32, kvhost::SampleSize::k64}) {
    for (const kvhost::Layout layout : {kvhost::Layout{1, 2}, kvhost::Layout{2, 2}}) {
      Activate(*instance, layout, size, 512);
      std::vector<float> f(512, 0.5f);
      std::vector<double> d(512, 0.5);
      std::vector<float> fo[2] = {std::vector<float>(512), std::vector<float>(512)};
      std::vector<double> dout[2] = {std::vector<double>(512), std::vector<double>(512)};
      const float* fin[2] = {f.data(), f.data()};
      float* fout[2] = {fo[0].data(), fo[1].data()};
      const double* din[2] = {d.data(), d.data()};
      double* dou[2] = {dout[0].data(), dout[1].data()};
      // Changes queued on the host side reach the plug-in inside the measured blocks.
      std::string error;
      ASSERT_TRUE(instance->SetParam(kHourlyRate, 120, kvhost::ValueKind::kPlain, &error));
      ASSERT_TRUE(instance->SetParam(kTimerRunning, 1, kvhost::ValueKind::kPlain, &error));
      testing_support::RealTimeGuard guard;
      for (int block = 0; block < 8; ++block) {
        const bool ok =
            size == kvhost::SampleSize::k64 ? instance->Process(din, dou, 512) : instance->Process(fin, fout, 512);
        ASSERT_TRUE(ok);
      }
      EXPECT_EQ(guard.Allocations(), 0u);
      EXPECT_EQ(guard.Locks(), 0u);
      instance->Deactivate();
    }
  }
  EXPECT_EQ(instance->Params()[kHourlyRate].value, 120.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, RealTimeTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()),
                         DeliverableName);

}  // namespace
}  // namespace integration
