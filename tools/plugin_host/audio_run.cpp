/*
 * For every block, fills each input channel with a 440 Hz sine that continues the previous block,
 * clears the outputs and calls Process. It then folds input peak, output peak and the largest
 * output-minus-input difference into one result. The template runs the same loop on float or
 * double samples.
 */
#include "audio_run.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kvhost {

namespace {

template <typename Sample>
std::optional<AudioRunResult> Run(Instance& instance, Layout layout, double sampleRate, std::uint32_t blockSize,
                                  std::uint32_t blocks) {
  // The buffers are allocated once and never resized, so the pointer arrays stay valid for every
  // block.
  std::vector<std::vector<Sample>> in(layout.inputs, std::vector<Sample>(blockSize));
  std::vector<std::vector<Sample>> out(layout.outputs, std::vector<Sample>(blockSize));
  std::vector<const Sample*> inPointers;
  std::vector<Sample*> outPointers;
  for (auto& c : in) inPointers.push_back(c.data());
  for (auto& c : out) outPointers.push_back(c.data());
  AudioRunResult result;
  std::uint64_t frame = 0;
  // Radians per frame; at 48000 Hz that is 2π·440/48000, about 0.0576.
  const double step = 2.0 * std::numbers::pi * 440.0 / sampleRate;
  for (std::uint32_t b = 0; b < blocks; ++b) {
    for (std::size_t c = 0; c < in.size(); ++c) {
      for (std::uint32_t i = 0; i < blockSize; ++i) {
        // `frame + i` keeps the phase continuous across blocks; each channel is offset by a
        // further 0.5 rad.
        const double phase = step * static_cast<double>(frame + i) + static_cast<double>(c) * 0.5;
        in[c][i] = static_cast<Sample>(0.5 * std::sin(phase));
        result.inputPeak = std::max(result.inputPeak, std::abs(static_cast<double>(in[c][i])));
      }
    }
    for (auto& c : out) std::fill(c.begin(), c.end(), Sample{0});
    // A failing call discards the blocks measured so far.
    if (!instance.Process(inPointers.data(), outPointers.data(), blockSize)) return std::nullopt;
    for (std::size_t c = 0; c < out.size(); ++c) {
      // With no inputs each output is compared with itself, so maxDifference stays 0.
      const auto& source = in.empty() ? out[c] : in[std::min(c, in.size() - 1)];
      for (std::uint32_t i = 0; i < blockSize; ++i) {
        const double o = static_cast<double>(out[c][i]);
        result.outputPeak = std::max(result.outputPeak, std::abs(o));
        result.maxDifference = std::max(result.maxDifference, std::abs(o - static_cast<double>(source[i])));
      }
    }
    frame += blockSize;
    ++result.blocks;
  }
  return result;
}

}  // namespace

std::optional<AudioRunResult> RunBlocks(Instance& instance, Layout layout, SampleSize size, double sampleRate,
                                        std::uint32_t blockSize, std::uint32_t blocks) {
  if (size == SampleSize::k64) return Run<double>(instance, layout, sampleRate, blockSize, blocks);
  return Run<float>(instance, layout, sampleRate, blockSize, blocks);
}

}  // namespace kvhost
