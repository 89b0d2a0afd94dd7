// Audio through the wrappers: every layout in both sample sizes passes bit for bit, whatever the parameters.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "deliverables.h"

namespace integration {
namespace {

class AudioTest : public DeliverableTest {
 protected:
  // Runs `blocks` blocks of noise through the instance in `layout`; every output channel must equal its input
  // (channel min(c, inputs - 1)) bit for bit.
  template <typename Sample>
  void ExpectPassThrough(kvhost::Instance& instance, kvhost::Layout layout, std::uint32_t frames, int blocks) {
    // A fixed seed gives the same noise on every run and for every instance and layout, so a
    // failing block can be repeated exactly.
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    // One buffer per channel, sized once; inPtrs and outPtrs hold their data pointers in the
    // channel-array form Process takes, and the buffers are never resized, so those pointers stay
    // valid through every block.
    std::vector<std::vector<Sample>> in(layout.inputs, std::vector<Sample>(frames));
    std::vector<std::vector<Sample>> out(layout.outputs, std::vector<Sample>(frames));
    std::vector<const Sample*> inPtrs;
    std::vector<Sample*> outPtrs;
    for (auto& c : in) inPtrs.push_back(c.data());
    for (auto& c : out) outPtrs.push_back(c.data());
    for (int b = 0; b < blocks; ++b) {
      for (auto& c : in) {
        // Tiny and huge values too: a conversion that loses bits shows at once.
        for (Sample& s : c) s = static_cast<Sample>(noise(random) * (b % 2 == 0 ? 1.0 : 1e-30));
      }
      ASSERT_TRUE(instance.Process(inPtrs.data(), outPtrs.data(), frames));
      for (std::uint32_t c = 0; c < layout.outputs; ++c) {
        // Outputs beyond the inputs repeat the last input: for layout {1, 2}, inputs - 1 is 0, so
        // outputs 0 and 1 are both compared with in[0]; for {2, 2}, output 1 is compared with
        // in[1].
        const auto& source = in[std::min(c, layout.inputs - 1)];
        // memcmp compares bytes, not values, so the check asks for the exact bits, not just equal
        // numbers.
        ASSERT_EQ(0, std::memcmp(out[c].data(), source.data(), frames * sizeof(Sample))) << "channel " << c;
      }
    }
  }
};

TEST_P(AudioTest, EveryLayoutInBothSampleSizesPassesBitForBit) {
  Load();
  // Two instances of the same loaded module go through each size and layout in turn, so a
  // combination is checked in an instance that has not just run it as well as in one that has.
  auto first = Create();
  auto second = Create();
  for (const kvhost::SampleSize size : {kvhost::SampleSize::k32, kvhost::SampleSize::k64}) {
    for (const kvhost::Layout layout : {kvhost::Layout{1, 1}, kvhost::Layout{1, 2}, kvhost::Layout{2, 2}}) {
      SCOPED_TRACE(std::to_string(layout.inputs) + "-" + std::to_string(layout.outputs) +
                   (size == kvhost::SampleSize::k64 ? " 64-bit" : " 32-bit"));
      for (kvhost::Instance* instance : {first.get(), second.get()}) {
        ASSERT_TRUE(instance->SupportsSampleSize(size));
        // Each instance is activated for this layout and size with at most 256 frames per block,
        // and deactivated before the next combination, so every combination starts from a new
        // activation.
        Activate(*instance, layout, size, 256);
        if (size == kvhost::SampleSize::k64) {
          ExpectPassThrough<double>(*instance, layout, 256, 4);
          // 17 frames in 64-bit and 1 frame in 32-bit are blocks shorter than the 256 frames the
          // instance was activated for.
          ExpectPassThrough<double>(*instance, layout, 17, 2);
        } else {
          ExpectPassThrough<float>(*instance, layout, 256, 4);
          ExpectPassThrough<float>(*instance, layout, 1, 2);
        }
        instance->Deactivate();
      }
    }
  }
}

TEST_P(AudioTest, LayoutsOutsideTheListAreRefused) {
  Load();
  auto instance = Create();
  std::string error;
  // Two inputs with one output and two inputs with six outputs are not among the layouts the test
  // above uses ({1, 1}, {1, 2}, {2, 2}); Activate must return false for them.
  EXPECT_FALSE(instance->Activate(48000, 512, kvhost::Layout{2, 1}, kvhost::SampleSize::k32, &error));
  EXPECT_FALSE(instance->Activate(48000, 512, kvhost::Layout{2, 6}, kvhost::SampleSize::k32, &error));
}

// The bypass parameter belongs to the VST3 wrapper.
class Vst3BypassTest : public AudioTest {};

TEST_P(Vst3BypassTest, TheBypassIsKeptAndSavedWhileAudioStillPasses) {
  Load();
  auto instance = Create();
  Activate(*instance);
  SetValue(*instance, kVst3Bypass, 1);
  // The bypass is on, yet the 2-in 2-out block must still come out equal to its input bit for bit.
  ExpectPassThrough<float>(*instance, {2, 2}, 512, 2);
  const kvhost::StateBlob saved = Save(*instance);
  const StateView view = ReadState(saved.component);
  ASSERT_TRUE(view.ok);
  ASSERT_TRUE(view.wrapperBypass.has_value());
  // ReadState finds the wrapper's bypass value in the saved component state, and it is the 1 that
  // was set.
  EXPECT_EQ(*view.wrapperBypass, 1);
  // The wrapper's data follows the chunk directly.
  EXPECT_EQ(saved.component.size(), view.chunkEnd + 4);

  auto fresh = Create();
  std::string error;
  // A fresh instance loads the saved blob, reports the bypass at 1.0 and saves byte-identical
  // state, so the value survives a save and load round trip unchanged.
  ASSERT_TRUE(fresh->LoadState(saved, &error)) << error;
  EXPECT_EQ(fresh->Params()[kVst3Bypass].value, 1.0);
  EXPECT_EQ(Save(*fresh).component, saved.component);
}

// VST3 silence flags: an output is marked silent exactly when the input it carries is (hosts and the SDK's validator
// rely on them to skip or check channels).
class Vst3SilenceTest : public AudioTest {};

TEST_P(Vst3SilenceTest, OutputsCarryTheSilenceFlagsOfTheirInputs) {
  Load();
  auto instance = Create();
  struct Case {
    kvhost::Layout layout;
    std::uint64_t silentInputs;
    std::uint64_t silentOutputs;
  };
  // Bit i marks channel i silent. For {1, 2}, a silent input (0b1) gives 0b11 because both outputs
  // carry input 0; for {2, 2}, each output follows its own input.
  const Case cases[] = {
      {{2, 2}, 0b00, 0b00}, {{2, 2}, 0b01, 0b01}, {{2, 2}, 0b10, 0b10}, {{2, 2}, 0b11, 0b11},
      {{1, 2}, 0b0, 0b00},  {{1, 2}, 0b1, 0b11},  {{1, 1}, 0b1, 0b1},   {{1, 1}, 0b0, 0b0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.layout.inputs) + "-" + std::to_string(c.layout.outputs) + " silent inputs " +
                 std::to_string(c.silentInputs));
    Activate(*instance, c.layout, kvhost::SampleSize::k32, 64);
    // Inputs start at 0.25 and outputs at 9.0: a silent input is made by zeroing its buffer, and
    // an output left unwritten would hold 9.0 and so would not read as silent.
    std::vector<std::vector<float>> in(c.layout.inputs, std::vector<float>(64, 0.25f));
    std::vector<std::vector<float>> out(c.layout.outputs, std::vector<float>(64, 9.0f));
    std::vector<const float*> inPtrs;
    std::vector<float*> outPtrs;
    for (std::size_t i = 0; i < in.size(); ++i) {
      if ((c.silentInputs >> i) & 1u) std::fill(in[i].begin(), in[i].end(), 0.0f);
      inPtrs.push_back(in[i].data());
    }
    for (auto& channel : out) outPtrs.push_back(channel.data());
    ASSERT_TRUE(instance->Process(inPtrs.data(), outPtrs.data(), 64));
    // The flags of the last Process call are compared as a whole bit mask, so an extra or missing
    // silent bit fails the case.
    EXPECT_EQ(instance->LastOutputSilenceFlags(), c.silentOutputs);
    instance->Deactivate();
  }
}

// AudioTest runs for both formats; the bypass and silence-flag suites run for VST3 only.
INSTANTIATE_TEST_SUITE_P(Formats, AudioTest, ::testing::Values(ClapDeliverable(), Vst3Deliverable()), DeliverableName);
INSTANTIATE_TEST_SUITE_P(Formats, Vst3BypassTest, ::testing::Values(Vst3Deliverable()), DeliverableName);
INSTANTIATE_TEST_SUITE_P(Formats, Vst3SilenceTest, ::testing::Values(Vst3Deliverable()), DeliverableName);

}  // namespace
}  // namespace integration
