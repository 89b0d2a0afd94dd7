// Renders every control face in each of its states, and a sheet of the drawing primitives, to PNG at scale 1 and 2,
// through the editor base and its offscreen window, so that a person can check them.
// Usage: render_faces OUTPUT-FOLDER   (writes faces_1x.png, faces_2x.png, primitives_1x.png, primitives_2x.png)

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "editor/faces.h"
#include "editor/palette.h"
#include "editor/primitives.h"
#include "fw/graphics.h"
#include "fw/offscreen_window.h"
#include "resources/fonts.h"
#include "vg/context.h"

namespace {

using korvelin::Box;

// A control that draws whatever it is given over the whole sheet.
class SheetControl : public fw::Control {
 public:
  // The draw function is stored and called on every Draw, so whatever it refers to must outlive
  // the control.
  SheetControl(const fw::Rect& r, std::function<void(vg::Context&)> draw) : fw::Control(r), draw_(std::move(draw)) {}
  void Draw(vg::Context& vg) override { draw_(vg); }

 private:
  std::function<void(vg::Context&)> draw_;
};

void Caption(vg::Context& vg, float x, float y, const char* text) {
  // Caption text: 13 units, dim colour, 0.5 spacing, alignment 0, in Saira.
  korvelin::DrawLabel(vg, x, y, text, 13.0f, korvelin::kColorTextDim, 0.5f, 0, "Saira");
}

// Fills the sheet first so every image has an opaque dark ground under the faces.
void Background(vg::Context& vg, float w, float h) {
  vg.BeginPath();
  vg.Rect(0, 0, w, h);
  vg.FillColor(vg::Rgb(18, 20, 23));
  vg.Fill();
}

// Lays out a 1000 x 1000 sheet: main buttons in the left column; settings, reset and toggle faces
// in the right column; segmented controls and resize grips along the bottom.
void Faces(vg::Context& vg, float scale) {
  Background(vg, 1000, 1000);
  struct MainState {
    const char* name;
    bool running, hovered, pressed;
  };
  // Only the start face is shown pressed; the running stop face is shown normal and hovered.
  const MainState mains[] = {{"start: normal", false, false, false},
                             {"start: hovered", false, true, false},
                             {"start: pressed", false, true, true},
                             {"stop (running): normal", true, false, false},
                             {"stop (running): hovered", true, true, false}};
  float y = 40;
  // Rows are 160 units apart from y = 40, so the five main faces start at 40, 200, 360, 520 and
  // 680, each caption 16 units above its row.
  for (const MainState& m : mains) {
    Caption(vg, 20, y - 16, m.name);
    // Save and Restore around each face keep any state that a face function changes from reaching
    // the next face.
    vg.Save();
    korvelin::DrawMainButtonFace(vg, {48, y + 8, 523, 94}, m.running, m.hovered, m.pressed);
    vg.Restore();
    y += 160;
  }

  const char* settingsNames[] = {"settings: normal", "settings: hovered", "settings: pressed"};
  for (int i = 0; i < 3; ++i) {
    const float sy = 40.0f + static_cast<float>(i) * 140.0f;
    Caption(vg, 640, sy - 16, settingsNames[i]);
    vg.Save();
    // i selects the state: 1 hovered, 2 pressed, 0 neither.
    korvelin::DrawSettingsButtonFace(vg, {660, sy + 4, 201, 95}, i == 1, i == 2);
    vg.Restore();
  }

  const char* resetNames[] = {"reset: normal", "reset: hovered", "reset: armed"};
  for (int i = 0; i < 3; ++i) {
    const float ry = 470.0f + static_cast<float>(i) * 50.0f;
    Caption(vg, 640, ry - 8, resetNames[i]);
    vg.Save();
    // The argument order is armed first, then hovered: i == 2 arms and i == 1 hovers, matching
    // resetNames.
    korvelin::DrawResetFace(vg, {780, ry - 20, 134, 26}, i == 2, i == 1);
    vg.Restore();
  }

  const char* toggleNames[] = {"toggle: off", "toggle: off hovered", "toggle: on", "toggle: on hovered"};
  for (int i = 0; i < 4; ++i) {
    const float ty = 640.0f + static_cast<float>(i) * 40.0f;
    Caption(vg, 640, ty - 4, toggleNames[i]);
    vg.Save();
    // i >= 2 is on and odd i is hovered, giving off, off hovered, on, on hovered in caption order.
    korvelin::DrawToggleFace(vg, {800, ty - 16, 46, 22}, i >= 2, i % 2 == 1);
    vg.Restore();
  }

  const char* labels[] = {"D.M.Y", "Y-M-D", "M/D/Y"};
  struct SegState {
    const char* name;
    // A hovered value of -1 stands for no hovered segment, as the first entry's caption says.
    int selected, hovered;
  };
  const SegState segs[] = {{"segmented: 0 selected, no hover", 0, -1},
                           {"segmented: 0 selected, 2 hovered", 0, 2},
                           {"segmented: 1 selected and hovered", 1, 1}};
  for (int i = 0; i < 3; ++i) {
    const float gy = 830.0f + static_cast<float>(i) * 50.0f;
    Caption(vg, 20, gy - 8, segs[i].name);
    vg.Save();
    // All three use the same three labels; only the selected and hovered indices change.
    korvelin::DrawSegmentedFace(vg, {260, gy - 24, 180, 26}, labels, 3, segs[i].selected, segs[i].hovered);
    vg.Restore();
  }

  const char* gripNames[] = {"grip: normal", "grip: hovered", "grip: resizing"};
  for (int i = 0; i < 3; ++i) {
    const float gx = 520.0f + static_cast<float>(i) * 110.0f;
    Caption(vg, gx, 960, gripNames[i]);
    vg.BeginPath();
    vg.Rect(gx, 900, 60, 40);
    vg.FillColor(vg::Rgb(28, 30, 34));
    vg.Fill();
    // The grip is anchored one unit inside the bottom-right corner of the 60 x 40 patch (gx + 59,
    // 939) and gets the scale passed down from Render; its flags are resizing for i == 2 and
    // hovered for i == 1.
    korvelin::DrawResizeGripFace(vg, gx + 59, 939, 22, scale, i == 2, i == 1);
  }
}

void Primitives(vg::Context& vg) {
  Background(vg, 840, 600);
  Caption(vg, 20, 20, "DrawCard with glow dots (glow / no glow)");
  korvelin::DrawCard(vg, {20, 34, 380, 140});
  korvelin::DrawGlowDot(vg, 60, 80, 6, korvelin::kColorAccent, true);
  korvelin::DrawGlowDot(vg, 110, 80, 6, korvelin::kColorAmber, true);
  korvelin::DrawGlowDot(vg, 160, 80, 6, korvelin::kColorRed, true);
  korvelin::DrawGlowDot(vg, 210, 80, 6, korvelin::kColorAccent, false);
  korvelin::DrawLabel(vg, 40, 130, "CARD LABEL 12:34:56", 22, korvelin::kColorTextBright, 3.0f, 0, "SairaMedium");

  Caption(vg, 430, 20, "DrawButton: normal, hovered, active, disabled, long label");
  const char* names[] = {"EXPORT", "EXPORT", "EXPORT", "EXPORT", "A VERY LONG BUTTON LABEL"};
  for (int i = 0; i < 5; ++i) {
    const float by = 34.0f + static_cast<float>(i) * 34.0f;
    // Row tops are 34 units apart (34, 68, 102, 136, 170); the flags are hovered for 1, active for
    // 2 and enabled for all but 3, so the fourth button is the disabled one.
    korvelin::DrawButton(vg, {430, by, 120, 26}, names[i], i == 1, i == 2, i != 3);
  }
  // The captions at y = 81, 115 and 149 sit at the centres (top + 13) of the rows with index 1, 2
  // and 3.
  Caption(vg, 570, 81, "<- hovered");
  Caption(vg, 570, 115, "<- active");
  Caption(vg, 570, 149, "<- disabled");

  Caption(vg, 20, 200, "DrawSpacedText, align left / centre / right at the line x = 420");
  vg.BeginPath();
  vg.MoveTo(420, 206);
  vg.LineTo(420, 300);
  vg.StrokeColor(korvelin::kColorDivider);
  vg.StrokeWidth(1);
  vg.Stroke();
  // a is the alignment: 0, 1 and 2 draw left, centre and right of the vertical line at x = 420,
  // each row 30 units lower.
  for (int a = 0; a < 3; ++a) {
    korvelin::DrawLabel(vg, 420, 220.0f + static_cast<float>(a) * 30.0f, "SPACED TEXT Ünïcödé", 20,
                        korvelin::kColorText, 4.0f, a, "Saira");
  }

  Caption(vg, 20, 320, "DrawLabelFit into 200 units (box), Michroma and Rajdhani");
  vg.BeginPath();
  vg.Rect(20, 330, 200, 30);
  vg.StrokeColor(korvelin::kColorBorder);
  vg.Stroke();
  // The fit width of 200 matches the outlined box from x = 20 to 220.
  korvelin::DrawLabelFit(vg, 20, 345, "THIS LABEL IS FAR TOO WIDE TO FIT", 20, korvelin::kColorAccent, 3, 200, 0,
                         "Saira");
  korvelin::DrawLabel(vg, 260, 345, "QV KORVELIN", 20, korvelin::kColorText, 2, 0, "Michroma");
  korvelin::DrawLabel(vg, 520, 345, "1,234.56 EUR", 30, korvelin::kColorAmber, 0, 0, "Rajdhani");

  Caption(vg, 20, 390, "EllipsizeToWidth (150) and FitText (150, 20 down to 12)");
  // EllipsizeToWidth measures with the current font, so face, size and alignment are set before it
  // is called, and vg.Text then draws the returned string in that same state.
  vg.FontFace("Saira");
  vg.FontSize(18);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  vg.FillColor(korvelin::kColorText);
  const std::string longText = "Project name that is very long, café";
  vg.Text(20, 415, korvelin::EllipsizeToWidth(vg, longText, 150));
  // Three 150-unit outlines at x = 20, 220 and 420 frame the ellipsized text and the two FitText
  // results.
  vg.BeginPath();
  vg.Rect(20, 402, 150, 26);
  vg.Rect(220, 402, 150, 26);
  vg.Rect(420, 402, 150, 26);
  vg.StrokeColor(korvelin::kColorBorder);
  vg.Stroke();
  vg.FillColor(korvelin::kColorText);
  // FitText may shrink from size 20 down to 12 to fit 150 units; a slightly long text and a much
  // longer one test both ends of that range.
  korvelin::FitText(vg, 220, 415, 150, "Slightly too long", 20, 12);
  korvelin::FitText(vg, 420, 415, 150, longText, 20, 12);

  Caption(vg, 20, 460, "palette");
  const vg::Color palette[] = {korvelin::kColorAccent,    korvelin::kColorAccentDeep,  korvelin::kColorAmber,
                               korvelin::kColorRed,       korvelin::kColorTextBright,  korvelin::kColorText,
                               korvelin::kColorTextMuted, korvelin::kColorTextDim,     korvelin::kColorTextFaint,
                               korvelin::kColorBorder,    korvelin::kColorBorderDim,   korvelin::kColorDivider,
                               korvelin::kColorButton,    korvelin::kColorButtonHover, korvelin::kColorPopup,
                               korvelin::kColorField,     korvelin::kColorFieldBorder};
  // The count of 17 must match the palette array; at a 46-unit step the last swatch starts at x =
  // 20 + 16 * 46 = 756.
  for (int i = 0; i < 17; ++i) {
    vg.BeginPath();
    vg.Rect(20.0f + static_cast<float>(i) * 46.0f, 474, 40, 40);
    vg.FillColor(palette[i]);
    vg.Fill();
  }
}

// The framework's text entry over a field: as it opens (all selected), then after typing (caret, scrolled).
bool RenderTextEntry(const std::string& folder) {
  bool ok = true;
  for (float scale : {1.0f, 2.0f}) {
    fw::Graphics graphics(240, 80, scale);
    for (const auto& font : resources::EditorFonts()) graphics.LoadFont(font.name, font.bytes);
    // The field is a sheet control that only paints the background; the text entry is then created
    // over it.
    fw::Control* field = graphics.AttachControl(
        std::make_unique<SheetControl>(graphics.GetBounds(), [](vg::Context& vg) { Background(vg, 240, 80); }));
    fw::TextStyle style;
    style.size = 18.0f;
    graphics.CreateTextEntry(*field, style, {20, 24, 204, 56}, "My Song \xE2\x80\x93 Mix 3", 0);
    fw::OffscreenWindow window(graphics);
    const std::string suffix = scale == 1.0f ? "_1x.png" : "_2x.png";
    // The write runs before && ok, so one failed write does not skip the others.
    ok = window.WritePng(folder + "/text_entry_open" + suffix, scale) && ok;
    // The typing image comes from the same window after an End key and inserted text, so it shows
    // the entry in its changed state.
    graphics.OnKeyDown(fw::Key::kEnd);
    graphics.OnTextInput(" (final version, caf\xC3\xA9)");
    ok = window.WritePng(folder + "/text_entry_typing" + suffix, scale) && ok;
  }
  return ok;
}

bool Render(const std::string& folder, const char* name, int w, int h,
            const std::function<void(vg::Context&, float)>& draw) {
  bool ok = true;
  for (float scale : {1.0f, 2.0f}) {
    fw::Graphics graphics(w, h, scale);
    for (const auto& font : resources::EditorFonts()) graphics.LoadFont(font.name, font.bytes);
    graphics.AttachControl(
        std::make_unique<SheetControl>(graphics.GetBounds(), [&draw, scale](vg::Context& vg) { draw(vg, scale); }));
    fw::OffscreenWindow window(graphics);
    const std::string path = folder + "/" + name + (scale == 1.0f ? "_1x.png" : "_2x.png");
    if (!window.WritePng(path, scale)) {
      std::fprintf(stderr, "render_faces: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_faces OUTPUT-FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = Render(folder, "faces", 1000, 1000, [](vg::Context& vg, float s) { Faces(vg, s); });
  // Each Render call runs before it is combined with ok, so every sheet is written even after a
  // failure.
  ok = Render(folder, "primitives", 840, 540, [](vg::Context& vg, float) { Primitives(vg); }) && ok;
  ok = RenderTextEntry(folder) && ok;
  return ok ? 0 : 1;
}
