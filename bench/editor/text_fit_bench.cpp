// Fitting long texts into a field: a project name, team-file path or comment of up to a million characters must
// cost one pass over the text, not one measuring per character removed.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/primitives.h"
#include "resources/fonts.h"
#include "vg/context.h"

namespace {

struct FitSetUp {
  FitSetUp() {
    for (const auto& font : resources::EditorFonts()) vg.CreateFontMem(font.name, font.bytes);
    vg.FontFace("Saira");
  }
  vg::Context vg;
};

FitSetUp& SetUp() {
  static FitSetUp setUp;
  return setUp;
}

// Words with accents and kerned pairs, repeated to n characters.
std::string LongText(std::int64_t characters) {
  const std::u8string words = u8"Night Drive – Café Ürün AV To ";
  std::string text;
  std::int64_t count = 0;
  while (count < characters) {
    for (std::size_t i = 0; i < words.size() && count < characters; ++i) {
      text.push_back(static_cast<char>(words[i]));
      if ((words[i] & 0xC0u) != 0x80u && (i + 1 == words.size() || (words[i + 1] & 0xC0u) != 0x80u)) ++count;
    }
  }
  return text;
}

// Fits a text of state.range(0) characters with `fit`, as a field of the editor does on each draw.
template <typename Fit>
void FitLongText(benchmark::State& state, Fit fit) {
  vg::Context& vg = SetUp().vg;
  const std::string text = LongText(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(fit(vg, text));
  state.SetComplexityN(state.range(0));
}

void BM_EllipsizeToWidth(benchmark::State& state) {
  FitLongText(state, [](vg::Context& vg, const std::string& text) {
    vg.FontSize(15.0f);
    return korvelin::EllipsizeToWidth(vg, text, 220.0f);
  });
}
void BM_FitTextLayout(benchmark::State& state) {
  FitLongText(state, [](vg::Context& vg, const std::string& text) {
    return korvelin::FitTextLayout(vg, 172.0f, text, 28.0f, 17.0f);
  });
}
// 1k, 100k and 1M characters, expected to grow linearly.
void TextLengths(benchmark::internal::Benchmark* b) {
  b->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_EllipsizeToWidth)->Apply(TextLengths);
BENCHMARK(BM_FitTextLayout)->Apply(TextLengths);

}  // namespace
