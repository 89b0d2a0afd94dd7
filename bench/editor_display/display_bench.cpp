// Drawing speed of the main display: the full 840 x 468 panel (frame and content, with the budget line and the
// two-line project name, or the earnings panel) and the compact strip, at scale 1 and 2, drawn whole on the calling
// thread, as when the editor opens or changes its view (a refresh redraws only the parts that changed). It measures
// every text afresh on each draw.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "editor/display_model.h"
#include "fw/graphics.h"
#include "language/language_setting.h"
#include "resources/fonts.h"

namespace {

using korvelin::DisplayModel;

DisplayModel Busy(bool earnings, bool compact) {
  DisplayModel m;
  m.totalSeconds = 3 * 3600 + 12 * 60 + 7;
  m.status = static_cast<int>(korvelin::DisplayStatus::Tracking);
  m.countsContinuously = true;
  m.teamLinked = true;
  m.countdown = true;
  m.budgetSeconds = 4 * 3600;
  m.moneyBudget = 200;
  m.earningsVisible = earnings;
  m.projectName = "The Very Long Album Opener Final Mix With Strings";
  m.todaySeconds = 5400;
  m.sessionSeconds = 1835;
  m.versionText = "v1.3.0";
  m.compact = compact;
  return m;
}

void Run(benchmark::State& state, bool earnings, bool compact) {
  korvelin::LanguageSetting().store(korvelin::kLanguageEnglish);
  const float scale = static_cast<float>(state.range(0));
  const int w = compact ? 330 : 840;
  const int h = compact ? 96 : 468;
  fw::Graphics ui(w, h);
  for (const auto& font : resources::EditorFonts()) ui.LoadFont(font.name, font.bytes);
  auto display = std::make_unique<korvelin::DisplayControl>(ui.GetBounds());
  display->Model() = Busy(earnings, compact);
  korvelin::DisplayControl* control = display.get();
  ui.AttachControl(std::move(display), 0);
  vg::Image image(static_cast<int>(std::ceil(static_cast<float>(w) * scale)),
                  static_cast<int>(std::ceil(static_cast<float>(h) * scale)));
  double seconds = control->Model().totalSeconds;
  for (auto _ : state) {
    // A refresh changes the clock every time, as the running timer does.
    seconds += 1.0;
    control->Model().totalSeconds = seconds;
    ui.Draw(image, scale, true);
    benchmark::DoNotOptimize(image.Data());
  }
}

void BM_DisplayFullProjectPanel(benchmark::State& state) { Run(state, false, false); }
void BM_DisplayFullEarnings(benchmark::State& state) { Run(state, true, false); }
void BM_DisplayCompact(benchmark::State& state) { Run(state, false, true); }

BENCHMARK(BM_DisplayFullProjectPanel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayFullEarnings)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayCompact)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
