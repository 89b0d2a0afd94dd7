// Drawing speed of the editor: every control face in every state, and a full 840 x 468 frame of cards, gradients,
// faces and text, at scale 1 and 2. The goal is a full frame at scale 2 within a tenth of a 30 fps frame (3.3 ms).

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "editor/faces.h"
#include "editor/palette.h"
#include "editor/primitives.h"
#include "fw/graphics.h"
#include "resources/fonts.h"

namespace {

using korvelin::Box;

// Wraps a draw function as a control, so that any routine can be placed in fw::Graphics and drawn
// by its normal Draw path.
class Painter : public fw::Control {
 public:
  Painter(const fw::Rect& r, std::function<void(vg::Context&)> draw) : fw::Control(r), draw_(std::move(draw)) {}
  void Draw(vg::Context& vg) override { draw_(vg); }

 private:
  std::function<void(vg::Context&)> draw_;
};

// Draws each face in each of its states, in columns at fixed x positions. The first state passes
// false for both flags, the second sets only the first flag, and the third sets both.
void AllFaces(vg::Context& vg) {
  const char* labels[] = {"D.M.Y", "Y-M-D", "M/D/Y"};
  int k = 0;
  for (bool running : {false, true}) {
    for (int state = 0; state < 3; ++state) {
      vg.Save();
      // k counts across both running values, so the six main button faces stack at y = 20, 150,
      // ..., 670 without overlapping.
      korvelin::DrawMainButtonFace(vg, {48, 20.0f + static_cast<float>(k++) * 130.0f, 523, 94}, running, state >= 1,
                                   state == 2);
      vg.Restore();
    }
  }
  for (int state = 0; state < 3; ++state) {
    vg.Save();
    korvelin::DrawSettingsButtonFace(vg, {640, 20.0f + static_cast<float>(state) * 130.0f, 201, 95}, state >= 1,
                                     state == 2);
    vg.Restore();
  }
  for (int state = 0; state < 3; ++state) {
    vg.Save();
    korvelin::DrawResetFace(vg, {640, 420.0f + static_cast<float>(state) * 40.0f, 134, 26}, state == 2, state == 1);
    vg.Restore();
  }
  // The four states cover each pair of the two flags: 0 gives (false, false), 1 gives (false,
  // true), 2 gives (true, false) and 3 gives (true, true).
  for (int state = 0; state < 4; ++state) {
    vg.Save();
    korvelin::DrawToggleFace(vg, {660, 560.0f + static_cast<float>(state) * 40.0f, 46, 22}, state >= 2, state % 2 == 1);
    vg.Restore();
  }
  for (int state = 0; state < 3; ++state) {
    vg.Save();
    korvelin::DrawSegmentedFace(vg, {640, 730.0f + static_cast<float>(state) * 40.0f, 180, 26}, labels, 3, state,
                                state == 1 ? 2 : -1);
    vg.Restore();
  }
  for (int state = 0; state < 3; ++state) {
    // The grips sit side by side at x = 900, 930 and 960, all at y = 880.
    korvelin::DrawResizeGripFace(vg, 900.0f + static_cast<float>(state) * 30.0f, 880, 22, 1.0f, state == 2, state == 1);
  }
}

// A frame like the editor's main page: background, cards, the two buttons, a clock, texts, dots and the grip.
void FullFrame(vg::Context& vg) {
  // The gradient background fills the whole frame first, so every card and label after it paints
  // on top.
  vg.BeginPath();
  vg.Rect(0, 0, 840, 468);
  vg.FillPaint(vg::LinearGradient(0, 0, 0, 468, vg::Rgb(22, 24, 28), vg::Rgb(12, 13, 15)));
  vg.Fill();
  korvelin::DrawCard(vg, {24, 24, 792, 240});
  korvelin::DrawCard(vg, {40, 110, 540, 140});
  korvelin::DrawCard(vg, {596, 110, 200, 140});
  korvelin::DrawLabel(vg, 48, 60, "QV KORVELIN", 22, korvelin::kColorTextBright, 3, 0, "Michroma");
  korvelin::DrawLabel(vg, 48, 84, "FREE TIME TRACKER", 11, korvelin::kColorTextDim, 2, 0, "Saira");
  korvelin::DrawGlowDot(vg, 70, 140, 5, korvelin::kColorAccent, true);
  korvelin::DrawLabel(vg, 86, 140, "TRACKING", 14, korvelin::kColorAccent, 2.5f, 0, "Saira");
  korvelin::DrawLabel(vg, 310, 195, "12:34:56", 64, korvelin::kColorTextBright, 4, 1, "SairaMedium");
  korvelin::DrawLabel(vg, 696, 160, "1,234.56", 34, korvelin::kColorAmber, 0, 1, "Rajdhani");
  korvelin::DrawLabel(vg, 696, 200, "EARNINGS", 12, korvelin::kColorTextDim, 2, 1, "Saira");
  // FitText takes no font or colour argument, so the face and fill colour are set on the context
  // just before it.
  vg.FontFace("Saira");
  vg.FillColor(korvelin::kColorText);
  korvelin::FitText(vg, 612, 135, 170, "A project name from the DAW window", 18, 12);
  korvelin::DrawMainButtonFace(vg, {48, 287, 523, 94}, true, false, false);
  korvelin::DrawSettingsButtonFace(vg, {595, 288, 201, 95}, false, false);
  korvelin::DrawButton(vg, {48, 410, 120, 26}, "EXPORT", false, false, true);
  korvelin::DrawLabel(vg, 420, 448, "QV KORVELIN FREE 1.3.0", 9, korvelin::kColorTextFaint, 1.5f, 1, "Michroma");
  korvelin::DrawResizeGripFace(vg, 839, 467, 22, 1.0f, false, false);
}

// Fonts are loaded before the control is attached, so every draw can find its faces by name.
std::unique_ptr<fw::Graphics> MakeGraphics(int w, int h, const std::function<void(vg::Context&)>& draw) {
  auto ui = std::make_unique<fw::Graphics>(w, h);
  for (const auto& font : resources::EditorFonts()) ui->LoadFont(font.name, font.bytes);
  ui->AttachControl(std::make_unique<Painter>(ui->GetBounds(), draw));
  return ui;
}

// The Graphics object and the image are built once, outside the timed loop, so each iteration
// times only Draw. The image holds the scaled pixel size: at scale 2, 840 x 468 becomes 1680 x
// 936. DoNotOptimize on the pixel data keeps the drawing from being optimised away.
void Run(benchmark::State& state, int w, int h, void (*draw)(vg::Context&)) {
  const float scale = static_cast<float>(state.range(0));
  auto ui = MakeGraphics(w, h, draw);
  vg::Image image(static_cast<int>(std::ceil(static_cast<float>(w) * scale)),
                  static_cast<int>(std::ceil(static_cast<float>(h) * scale)));
  for (auto _ : state) {
    ui->Draw(image, scale, true);
    benchmark::DoNotOptimize(image.Data());
  }
}

void BM_AllFacesAllStates(benchmark::State& state) {
  Run(state, 1000, 900, AllFaces);
}
void BM_FullFrame(benchmark::State& state) {
  Run(state, 840, 468, FullFrame);
}

// Each Arg becomes state.range(0), which Run reads as the draw scale.
BENCHMARK(BM_AllFacesAllStates)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
