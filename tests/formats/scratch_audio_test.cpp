// The audio path between a host's buffers and the plug-in's doubles: slicing, missing channels, in-place buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fw/formats/scratch_audio.h"

namespace {

// Records every block the plug-in sees and writes out = 2 * in (out channel c reads in channel min(c, nIn - 1)), so
// that a sample that went through the plug-in can be told from one that did not. Like every plug-in it may be given
// its buffers in place: each frame's inputs are read before its outputs are written.
class Doubler : public fw::Plugin {
 public:
  Doubler() : fw::Plugin(fw::InstanceInfo{}, fw::PluginConfig{}) {}
  void ProcessBlock(const double* const* in, double* const* out, int nFrames) noexcept override {
    blockSizes.push_back(nFrames);
    const int nIn = NInChansConnected();
    for (int i = 0; i < nFrames; ++i) {
      double frame[8] = {};
      for (int c = 0; c < NOutChansConnected(); ++c) frame[c] = nIn > 0 ? 2.0 * in[std::min(c, nIn - 1)][i] : 0.0;
      for (int c = 0; c < NOutChansConnected(); ++c) out[c][i] = frame[c];
    }
  }
  std::vector<int> blockSizes;
};

std::vector<float> Ramp(int n, float start) {
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = start + static_cast<float>(i);
  return v;
}

TEST(ScratchAudio, ProcessesBlocksLongerThanPreparedInSlices) {
  Doubler plugin;
  fw::ScratchAudio scratch;
  scratch.Prepare(2, 2, 64);
  std::vector<float> l = Ramp(150, 0), r = Ramp(150, 1000);
  std::vector<float> outL(150, -1), outR(150, -1);
  const float* in[] = {l.data(), r.data()};
  float* out[] = {outL.data(), outR.data()};
  scratch.Process<float, float>(plugin, in, 2, out, 2, 150);
  EXPECT_EQ(plugin.blockSizes, (std::vector<int>{64, 64, 22}));
  for (std::size_t i = 0; i < 150; ++i) {
    ASSERT_EQ(outL[i], 2 * l[i]) << i;
    ASSERT_EQ(outR[i], 2 * r[i]) << i;
  }
}

TEST(ScratchAudio, AHostsLargeBlockSizeStillConvertsInShortSlices) {
  // The buffers do not grow with the block size a host announces: its blocks are converted in short slices, every
  // sample of them.
  Doubler plugin;
  fw::ScratchAudio scratch;
  scratch.Prepare(2, 2, 8192);
  const int frames = 2 * fw::ScratchAudio::kSliceFrames + 44;
  std::vector<double> l(static_cast<std::size_t>(frames), 0.5), r(static_cast<std::size_t>(frames), -0.25);
  std::vector<float> outL(static_cast<std::size_t>(frames)), outR(static_cast<std::size_t>(frames));
  const double* in[] = {l.data(), r.data()};
  float* out[] = {outL.data(), outR.data()};
  scratch.Process<double, float>(plugin, in, 2, out, 2, frames);
  EXPECT_EQ(plugin.blockSizes, (std::vector<int>{fw::ScratchAudio::kSliceFrames, fw::ScratchAudio::kSliceFrames, 44}));
  EXPECT_EQ(std::count(outL.begin(), outL.end(), 1.0f), frames);
  EXPECT_EQ(std::count(outR.begin(), outR.end(), -0.5f), frames);
}

TEST(ScratchAudio, InPlaceBuffersReadEveryInputBeforeWriting) {
  Doubler plugin;
  fw::ScratchAudio scratch;
  scratch.Prepare(1, 2, 32);
  // Mono in, stereo out, the input sharing the first output's memory.
  std::vector<float> shared = Ramp(40, 1), right(40, 0);
  const float* in[] = {shared.data()};
  float* out[] = {shared.data(), right.data()};
  scratch.Process<float, float>(plugin, in, 1, out, 2, 40);
  for (std::size_t i = 0; i < 40; ++i) {
    ASSERT_EQ(shared[i], 2.0f * static_cast<float>(i + 1));
    ASSERT_EQ(right[i], 2.0f * static_cast<float>(i + 1));
  }
}

TEST(ScratchAudio, MissingChannelsAndExtraChannelsAreSafe) {
  Doubler plugin;
  fw::ScratchAudio scratch;
  scratch.Prepare(2, 2, 16);
  std::vector<double> l(16, 0.25), out0(16, 9), out2(16, 9);
  // Input channel 1 missing (silence), output channel 1 missing (skipped), output channel 2 beyond the layout.
  const double* in[] = {l.data(), nullptr};
  double* out[] = {out0.data(), nullptr, out2.data()};
  scratch.Process<double, double>(plugin, in, 2, out, 3, 16);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(out0[i], 0.5);
    EXPECT_EQ(out2[i], 0.0);
  }
  // No input at all: silence out.
  scratch.Process<double, double>(plugin, nullptr, 2, out, 1, 16);
  EXPECT_EQ(out0[3], 0.0);
}

TEST(ScratchAudio, DoublesWithEveryChannelGoStraightThroughWithoutSlicing) {
  Doubler plugin;
  fw::ScratchAudio scratch;
  scratch.Prepare(2, 2, 8);
  std::vector<double> l(100, 1.0), r(100, 2.0), ol(100), orr(100);
  const double* in[] = {l.data(), r.data()};
  double* out[] = {ol.data(), orr.data()};
  scratch.Process<double, double>(plugin, in, 2, out, 2, 100);
  EXPECT_EQ(plugin.blockSizes, std::vector<int>{100});
  EXPECT_EQ(orr[99], 4.0);
}

TEST(ScratchAudio, MixedSampleSizesConvertBothWays) {
  Doubler plugin;
  fw::ScratchAudio scratch;
  scratch.Prepare(1, 1, 8);
  std::vector<double> in64(5, 0.125);
  std::vector<float> out32(5);
  const double* in[] = {in64.data()};
  float* out[] = {out32.data()};
  scratch.Process<double, float>(plugin, in, 1, out, 1, 5);
  EXPECT_EQ(out32[4], 0.25f);
}

// A plug-in with a float path: it records what it was handed and copies in to out (the last input for extra
// outputs); `takesFloats` false makes it decline, as a doubles-only plug-in does.
class FloatCopier : public Doubler {
 public:
  bool ProcessBlockFloat(const float* const* in, float* const* out, int nFrames) noexcept override {
    if (!takesFloats) return false;
    floatBlocks.push_back({NInChansConnected(), NOutChansConnected(), nFrames, in, out});
    const int nIn = NInChansConnected();
    for (int c = 0; c < NOutChansConnected(); ++c) {
      for (int i = 0; i < nFrames; ++i) out[c][i] = nIn > 0 ? in[std::min(c, nIn - 1)][i] : 0.0f;
    }
    return true;
  }
  struct Block {
    int nIn, nOut, nFrames;
    const float* const* in;
    float* const* out;
  };
  bool takesFloats = true;
  std::vector<Block> floatBlocks;
};

TEST(ScratchAudio, FloatsGoToTheFloatPathWithTheHostsChannelsUnsliced) {
  struct Case {
    int nIn, nOut;
  };
  for (const Case c : {Case{2, 2}, Case{1, 1}, Case{1, 2}, Case{0, 2}}) {
    FloatCopier plugin;
    fw::ScratchAudio scratch;
    scratch.Prepare(2, 2, 16);
    std::vector<float> l = Ramp(100, 1), r = Ramp(100, 500), ol(100, -1), orr(100, -1);
    const float* in[] = {l.data(), r.data()};
    float* out[] = {ol.data(), orr.data()};
    scratch.Process<float, float>(plugin, c.nIn > 0 ? in : nullptr, c.nIn, out, c.nOut, 100);
    ASSERT_EQ(plugin.floatBlocks.size(), 1u) << c.nIn << "-" << c.nOut;
    const FloatCopier::Block& block = plugin.floatBlocks[0];
    EXPECT_EQ(block.nIn, c.nIn);
    EXPECT_EQ(block.nOut, c.nOut);
    EXPECT_EQ(block.nFrames, 100);  // longer than prepared, yet one block: nothing to slice
    EXPECT_EQ(block.out, out);
    if (c.nIn > 0) {
      EXPECT_EQ(block.in, in);
    }
    EXPECT_TRUE(plugin.blockSizes.empty());
    const std::vector<float> silence(100, 0.0f);
    EXPECT_EQ(ol, c.nIn > 0 ? l : silence);
    if (c.nOut == 2) {
      EXPECT_EQ(orr, c.nIn == 2 ? r : c.nIn == 1 ? l : silence);
    }
  }
}

TEST(ScratchAudio, MissingChannelsOrADecliningPluginFallBackToDoubles) {
  fw::ScratchAudio scratch;
  scratch.Prepare(2, 2, 64);
  std::vector<float> l = Ramp(40, 1), r = Ramp(40, 100), ol(40), orr(40);
  {
    // A missing input channel: the conversion path reads it as silence.
    FloatCopier plugin;
    const float* in[] = {l.data(), nullptr};
    float* out[] = {ol.data(), orr.data()};
    scratch.Process<float, float>(plugin, in, 2, out, 2, 40);
    EXPECT_TRUE(plugin.floatBlocks.empty());
    EXPECT_EQ(plugin.blockSizes, std::vector<int>{40});
    EXPECT_EQ(orr[7], 0.0f);
  }
  {
    // A missing output channel is skipped, the other still written.
    FloatCopier plugin;
    const float* in[] = {l.data(), r.data()};
    float* out[] = {ol.data(), nullptr};
    scratch.Process<float, float>(plugin, in, 2, out, 2, 40);
    EXPECT_TRUE(plugin.floatBlocks.empty());
    EXPECT_EQ(ol[7], 2 * l[7]);
  }
  {
    // Declined: converted to doubles, through ProcessBlock.
    FloatCopier plugin;
    plugin.takesFloats = false;
    const float* in[] = {l.data(), r.data()};
    float* out[] = {ol.data(), orr.data()};
    scratch.Process<float, float>(plugin, in, 2, out, 2, 40);
    EXPECT_EQ(plugin.blockSizes, std::vector<int>{40});
    EXPECT_EQ(orr[7], 2 * r[7]);
  }
}

}  // namespace
