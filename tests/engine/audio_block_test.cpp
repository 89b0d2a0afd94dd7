/*
 * Tests that the engine's two audio callbacks pass sound through untouched. For double and float
 * samples, each tested channel layout must copy its source channel bit for bit or write silence.
 * Processing in place and zero-frame blocks must leave buffers as they were. A run of blocks under
 * a real-time guard must record no locks, allocations, yields or sleeps. One template drives both
 * entry points through the same table of layouts, so both sample types are checked against the
 * same cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "engine_fixture.h"

namespace {

// Derives from the engine fixture, so Make() builds an instance while the fake services are
// installed.
class AudioBlock : public testing_support::EngineTest {
 protected:
  // Gives n repeatable samples, sin(seed*(i+1)) scaled by 1e-3 and by i%7. Every seventh sample (i
  // = 0, 7, 14, …) comes out as a zero. For example, seed 1.7 at i=1 gives sin(3.4)*1e-3.
  static std::vector<double> Noise(int n, double seed) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = std::sin(seed * (i + 1)) * 1e-3 * (i % 7) - 0.0;
    return v;
  }
};

// Every layout of the list, bit for bit, through one of the two entry points.
template <typename Sample, typename Process>
void ExpectLayoutsBitForBit(std::vector<Sample> left, std::vector<Sample> right, Process process) {
  // The frame count comes from left alone, so right must hold at least as many samples.
  const auto frames = static_cast<int>(left.size());
  // These point into the by-value copies, which the expected pointers below also refer to, so
  // input and expectation are the same memory.
  const Sample* ins[2] = {left.data(), right.data()};
  struct Case {
    int nIn, nOut;
    std::vector<const std::vector<Sample>*> expected;  // null: silence
  };
  // The cases are stereo to stereo, mono to mono, mono fanned out to both outputs, and no input at
  // all, which must give silence on both outputs.
  const Case cases[] = {
      {2, 2, {&left, &right}},
      {1, 1, {&left}},
      {1, 2, {&left, &left}},
      {0, 2, {nullptr, nullptr}},
  };
  for (const Case& c : cases) {
    // Outputs are pre-filled with 7, so an output the callback never writes fails both the silence
    // check and the byte comparison.
    std::vector<std::vector<Sample>> outs(static_cast<std::size_t>(c.nOut), std::vector<Sample>(left.size(), 7));
    std::vector<Sample*> outPtrs;
    for (auto& o : outs) outPtrs.push_back(o.data());
    process(ins, c.nIn, outPtrs.data(), c.nOut, frames);
    for (int i = 0; i < c.nOut; ++i) {
      const auto& out = outs[static_cast<std::size_t>(i)];
      const std::vector<Sample>* expected = c.expected[static_cast<std::size_t>(i)];
      if (expected == nullptr) {
        // The == check accepts either signed zero as silence, since -0.0 equals 0.
        for (Sample s : out) EXPECT_EQ(s, Sample{0});
      } else {
        // The bytes are compared rather than the values, so a sign flip on -0.0 or a flushed
        // denormal fails even though == would let it pass.
        EXPECT_EQ(std::memcmp(out.data(), expected->data(), sizeof(Sample) * left.size()), 0)
            << c.nIn << "-" << c.nOut << " channel " << i << " of " << sizeof(Sample) * 8 << "-bit samples";
      }
    }
  }
}

TEST_F(AudioBlock, ChannelLayoutsBitForBit) {
  auto k = Make();
  auto left = Noise(257, 1.7), right = Noise(257, 2.3);
  // -0.0 equals 0.0 under ==, so only the byte comparison notices if its sign is lost.
  left[3] = -0.0;
  right[5] = 1e-310;  // a denormal passes untouched
  ExpectLayoutsBitForBit(left, right, [&](const double* const* in, int nIn, double* const* out, int nOut, int n) {
    k->ProcessAudio(in, nIn, out, nOut, n);
  });
}

TEST_F(AudioBlock, FloatChannelLayoutsBitForBit) {
  auto k = Make();
  constexpr int kFrames = 131;
  std::vector<float> left(kFrames), right(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    left[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(1.3 * (i + 1)));
    right[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(0.7 * (i + 1)));
  }
  left[2] = -0.0f;
  right[4] = 1e-40f;  // a denormal passes untouched
  ExpectLayoutsBitForBit(left, right, [&](const float* const* in, int nIn, float* const* out, int nOut, int n) {
    // The float entry point reports success through its return value, which is checked on every
    // layout.
    EXPECT_TRUE(k->ProcessAudioFloat(in, nIn, out, nOut, n));
  });
  // In place, the buffer stays as it was.
  auto copy = left;
  float* io[1] = {left.data()};
  EXPECT_TRUE(k->ProcessAudioFloat(io, 1, io, 1, kFrames));
  EXPECT_EQ(left, copy);
}

// The first call runs in place with one pointer array for both sides. The second passes zero
// frames and must leave the 8-sample output at 3.0.
TEST_F(AudioBlock, InPlaceAndEmptyBlocksWriteNothing) {
  auto k = Make();
  auto buffer = Noise(64, 0.9);
  auto copy = buffer;
  double* io[1] = {buffer.data()};
  k->ProcessAudio(io, 1, io, 1, 64);
  EXPECT_EQ(buffer, copy);
  std::vector<double> out(8, 3.0);
  double* outs[1] = {out.data()};
  k->ProcessAudio(io, 1, outs, 1, 0);
  EXPECT_EQ(out, std::vector<double>(8, 3.0));
}

TEST_F(AudioBlock, DoesNothingARealTimeThreadMustNot) {
  auto k = Make();
  // The timer is set running, so the blocks go through the path where the timer runs.
  SetRunning(*k, true);
  // Every buffer is allocated before the guard exists, so these allocations are not counted
  // against the audio calls.
  std::vector<double> l(4096, 0.25), r(4096, -0.25), ol(4096), or_(4096);
  const double* ins[2] = {l.data(), r.data()};
  double* outs[2] = {ol.data(), or_.data()};
  std::vector<float> fl(4096, 0.25f), fr(4096, -0.25f), fol(4096), for_(4096);
  const float* fins[2] = {fl.data(), fr.data()};
  float* fouts[2] = {fol.data(), for_.data()};
  testing_support::RealTimeGuard guard;
  // Layout 0 is one input to two outputs, 1 is two to two, and 2 is two to one. Each runs 1, 64,
  // 512 and 4096 frames, and 4096 is the full buffer length.
  for (int layout = 0; layout < 3; ++layout) {
    for (int n : {1, 64, 512, 4096}) k->ProcessAudio(ins, layout == 0 ? 1 : 2, outs, layout == 2 ? 1 : 2, n);
  }
  for (int layout = 0; layout < 3; ++layout) {
    for (int n : {1, 64, 512, 4096}) k->ProcessAudioFloat(fins, layout == 0 ? 1 : 2, fouts, layout == 2 ? 1 : 2, n);
  }
  // Faults are read before the self-check below, so that section's deliberate lock and allocation
  // do not appear here.
  const testing_support::RealTimeFaults faults = guard.Faults();
  EXPECT_TRUE(faults.None()) << faults.Describe();
  // The guard itself sees a lock and an allocation made on this thread.
  std::mutex m;
  testing_support::RealTimeGuard check;
  { std::lock_guard<std::mutex> lock(m); }
  if (testing_support::RealTimeGuard::CountsLocks()) {
    // Exactly one lock is expected, from the single lock_guard scope above.
    EXPECT_EQ(check.Locks(), 1u);
  }
  if (testing_support::RealTimeGuard::CountsAllocations()) {
    testing_support::RealTimeGuard allocation;
    const std::string text(200, static_cast<char>('a' + l.size() % 3));  // too long for the string's own buffer
    EXPECT_GE(allocation.Allocations(), 1u) << text.size();
  }
  if (!testing_support::RealTimeGuard::CountsAllocations()) {
    GTEST_SKIP() << "allocations and frees are not counted in sanitizer builds; locks, yields and sleeps were";
  }
}

}  // namespace
