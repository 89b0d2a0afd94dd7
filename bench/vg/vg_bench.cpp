// Drawing speed of the vector-graphics layer on a full 840 x 468 editor frame: rounded cards with gradients and
// box-gradient shadows, a glowing button, glow dots and about forty texts (most drawn glyph by glyph with letter
// spacing, one with a blurred glow), at device scale 1 and 2. Goal: a frame at scale 2 within 3.3 ms.

#include <benchmark/benchmark.h>

#include <array>
#include <span>
#include <string_view>

#include "resources/fonts.h"
#include "vg/vg.h"

namespace {

constexpr float kWidth = 840.0f;
constexpr float kHeight = 468.0f;

const vg::Color kAccent = vg::Rgb(62, 232, 242);
const vg::Color kAmber = vg::Rgb(255, 183, 74);
const vg::Color kText = vg::Rgb(214, 216, 220);
const vg::Color kTextMuted = vg::Rgb(176, 179, 185);
const vg::Color kTextDim = vg::Rgb(140, 143, 149);
const vg::Color kTextBright = vg::Rgb(240, 241, 243);

void RegisterFonts(vg::Context& vg) {
  for (const resources::EmbeddedFont& font : resources::EditorFonts()) vg.CreateFontMem(font.name, font.bytes);
}

// Byte count of a UTF-8 sequence from its lead byte. Any byte not matched above counts as 4, and
// callers clamp that to the bytes left.
std::size_t GlyphLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  return 4;
}

// Letter-spaced text measured and drawn one glyph at a time, as the editor's labels are.
float SpacedText(vg::Context& vg, float x, float y, std::string_view text, float spacing, int align) {
  float width = 0.0f;
  int glyphs = 0;
  for (std::size_t i = 0; i < text.size();) {
    // The clamp keeps substr inside the text when a sequence is cut short at the end.
    const std::size_t n = std::min(GlyphLength(static_cast<unsigned char>(text[i])), text.size() - i);
    width += vg.TextBounds(0, 0, text.substr(i, n));
    ++glyphs;
    i += n;
  }
  // Spacing goes only between glyphs, not after the last. For example, two glyphs of width 10 and
  // 12 with spacing 3 measure 25.
  if (glyphs > 1) width += spacing * static_cast<float>(glyphs - 1);
  // Align 1 centres the text on x and 2 right-aligns it. Any other value leaves x as the left
  // edge, and the vertical alignment is always middle.
  if (align == 1) x -= width / 2;
  if (align == 2) x -= width;
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = std::min(GlyphLength(static_cast<unsigned char>(text[i])), text.size() - i);
    const std::string_view glyph = text.substr(i, n);
    vg.Text(x, y, glyph);
    // Each glyph is placed by its own measured width plus the spacing, which matches how the width
    // was summed above.
    x += vg.TextBounds(0, 0, glyph) + spacing;
    i += n;
  }
  return width;
}

// Sets the whole font state each time, because the context keeps face, size, blur and fill from
// earlier calls. Resetting the blur stops a glow pass from leaking into a plain label.
void Label(vg::Context& vg, float x, float y, std::string_view text, float size, vg::Color color, float spacing,
           int align, const char* font = "Saira") {
  vg.FontFace(font);
  vg.FontSize(size);
  vg.FontBlur(0);
  vg.FillColor(color);
  SpacedText(vg, x, y, text, spacing, align);
}

// Three layers: a translucent rim one unit outside, the gradient body with a dark outline, and a
// box gradient that is transparent inside and darker toward the edges, shifted 3 units down as an
// inner shade.
void Card(vg::Context& vg, float x, float y, float w, float h) {
  vg.BeginPath();
  vg.RoundedRect(x - 1, y - 1, w + 2, h + 2, 11);
  vg.FillColor(vg::Rgba(60, 63, 68, 120));
  vg.Fill();
  vg.BeginPath();
  vg.RoundedRect(x, y, w, h, 10);
  vg.FillPaint(vg::LinearGradient(0, y, 0, y + h, vg::Rgb(14, 16, 19), vg::Rgb(19, 21, 24)));
  vg.Fill();
  vg.StrokeColor(vg::Rgb(6, 7, 9));
  vg.StrokeWidth(1.5f);
  vg.Stroke();
  vg.BeginPath();
  vg.RoundedRect(x, y, w, h, 10);
  vg.FillPaint(vg::BoxGradient(x, y + 3, w, h, 10, 10, vg::Rgba(0, 0, 0, 0), vg::Rgba(0, 0, 0, 90)));
  vg.Fill();
}

// The halo reaches three times the dot radius and fades from 45% alpha at half the radius to none.
// For example, r = 5 gives a halo of radius 15 whose fade starts at 2.5.
void GlowDot(vg::Context& vg, float cx, float cy, float r, vg::Color color, bool glow) {
  if (glow) {
    vg.BeginPath();
    vg.Circle(cx, cy, 3 * r);
    vg.FillPaint(vg::RadialGradient(cx, cy, r / 2, 3 * r, vg::WithAlphaf(color, 0.45f), vg::WithAlpha(color, 0)));
    vg.Fill();
  }
  vg.BeginPath();
  vg.Circle(cx, cy, r);
  vg.FillColor(color);
  vg.Fill();
}

void LogoMark(vg::Context& vg, float x, float y, float size, vg::Color a, vg::Color b) {
  // The heights are for a 64-unit mark and are scaled by size/64. At size 26, s = 0.40625, so the
  // tallest bar is 26 high and the seven bars span 79·s ≈ 32 units.
  const float s = size / 64;
  const std::array<float, 7> heights{22.4f, 38.4f, 57.6f, 35.2f, 64.0f, 44.8f, 25.6f};
  for (int i = 0; i < 7; ++i) {
    const float h = heights[static_cast<std::size_t>(i)] * s;
    vg.BeginPath();
    vg.RoundedRect(x + 12 * static_cast<float>(i) * s, y - h / 2, 7 * s, h, 3.5f * s);
    // Bars 2 and 4 take the second colour.
    vg.FillColor(i == 2 || i == 4 ? b : a);
    vg.Fill();
  }
}

void MainButton(vg::Context& vg, float x, float y, float w, float h) {
  vg.BeginPath();
  // The glow area reaches 30 units past the button on every side, so the fading accent has room
  // outside the rounded body.
  vg.Rect(x - 30, y - 30, w + 60, h + 60);
  vg.FillPaint(vg::BoxGradient(x, y, w, h, 12, 26, vg::WithAlpha(kAccent, 40), vg::WithAlpha(kAccent, 0)));
  vg.Fill();
  vg.BeginPath();
  vg.RoundedRect(x, y, w, h, 12);
  vg.FillPaint(vg::LinearGradient(0, y, 0, y + h, vg::Rgb(16, 44, 48), vg::Rgb(12, 32, 35)));
  vg.Fill();
  vg.BeginPath();
  vg.RoundedRect(x, y, w, h, 12);
  vg.FillPaint(vg::BoxGradient(x, y, w, h, 12, 18, vg::Rgba(0, 0, 0, 0), vg::WithAlpha(kAccent, 20)));
  vg.Fill();
  vg.BeginPath();
  // The outline is inset by 1.5 units so the 2.5-wide stroke stays mostly inside the body's edge.
  vg.RoundedRect(x + 1.5f, y + 1.5f, w - 3, h - 3, 11);
  vg.StrokeColor(kAccent);
  vg.StrokeWidth(2.5f);
  vg.Stroke();
  const float cy = y + h / 2;
  const float ix = x + 150;
  vg.BeginPath();
  vg.RoundedRect(ix, cy - 16.5f, 33, 33, 2);
  vg.FillColor(kAccent);
  vg.Fill();
  vg.FontFace("Saira");
  vg.FontSize(37);
  // The text is drawn twice at the same place: first blurred and faint as a glow, then sharp after
  // the blur is reset.
  vg.FontBlur(8);
  vg.FillColor(vg::WithAlpha(kAccent, 55));
  SpacedText(vg, ix + 61, cy + 1, "STOP TIMER", 5.5f, 0);
  vg.FontBlur(0);
  vg.FillColor(kAccent);
  SpacedText(vg, ix + 61, cy + 1, "STOP TIMER", 5.5f, 0);
}

// The main display with its cards and buttons, about forty texts in all. Keeps the caller's scissor.
void DrawFrame(vg::Context& vg) {
  // Save/Restore keep this frame's fill, stroke and font changes from reaching the caller.
  vg.Save();
  vg.BeginPath();
  vg.Rect(0, 0, kWidth, kHeight);
  vg.FillColor(vg::Rgb(17, 19, 23));
  vg.Fill();
  vg.BeginPath();
  vg.Rect(4, 19, 832, 449);
  vg.FillPaint(vg::BoxGradient(24, 35, 792, 409, 10, 22, vg::Rgba(0, 0, 0, 150), vg::Rgba(0, 0, 0, 0)));
  vg.Fill();
  vg.BeginPath();
  vg.RoundedRect(24, 29, 792, 409, 10);
  vg.FillPaint(vg::LinearGradient(0, 29, 0, 438, vg::Rgb(45, 47, 51), vg::Rgb(35, 37, 40)));
  vg.Fill();
  vg.StrokeColor(vg::Rgb(62, 65, 70));
  vg.StrokeWidth(1);
  vg.Stroke();
  LogoMark(vg, 53, 54, 26, kTextBright, kAmber);
  // The returned width places KORVELIN 14 units after the end of TARVESK.
  const float maker = 101.09375f;
  vg.FontFace("Michroma");
  vg.FontSize(19);
  const float makerWidth = SpacedText(vg, maker, 55, "TARVESK", 3, 0);
  Label(vg, maker, 55, "TARVESK", 19, kTextBright, 3, 0, "Michroma");
  Label(vg, maker + makerWidth + 14, 55, "KORVELIN", 19, kTextMuted, 3, 0, "Michroma");
  Label(vg, 750, 55.5f, "MANUAL MODE", 17, kAccent, 3, 2);
  GlowDot(vg, 620, 55.5f, 5, kAccent, true);
  vg.BeginPath();
  vg.RoundedRect(764, 41, 29, 29, 6);
  vg.FillColor(vg::Rgba(30, 32, 36, 230));
  vg.Fill();
  vg.StrokeColor(vg::Rgb(62, 65, 70));
  vg.Stroke();
  vg.BeginPath();
  vg.MoveTo(25, 403);
  vg.LineTo(815, 403);
  vg.StrokeColor(vg::Rgb(22, 23, 26));
  vg.Stroke();
  vg.BeginPath();
  vg.MoveTo(25, 404);
  vg.LineTo(815, 404);
  vg.StrokeColor(vg::Rgb(52, 54, 58));
  vg.Stroke();
  Label(vg, 46, 420, "TEAM SYNC ON  |  COUNTING CONTINUOUSLY", 14.5f, kTextDim, 3, 0);
  Label(vg, 792, 420.5f, "v1.3.0", 13, kTextDim, 2.5f, 2, "Michroma");
  Label(vg, 700, 420.5f, "TARVESK AUDIO", 13, kTextMuted, 2.5f, 2, "Michroma");
  LogoMark(vg, 480, 420, 16, kTextMuted, vg::WithAlpha(kAmber, 220));

  // Left card: caption, clock, budget line and bar, status.
  Card(vg, 44, 78, 532, 185);
  Label(vg, 71, 105, "PROJECT TIME", 18.5f, kTextMuted, 4, 0);
  vg.FontFace("SairaMedium");
  vg.FontSize(150);
  vg.TextAlign(vg::kAlignCenter | vg::kAlignMiddle);
  vg.FillColor(kAmber);
  // Each character gets a fixed cell, 72 units for a digit and 30 for a colon, with 3 between, and
  // is centred in it. "01:23:45" therefore spans 6·72 + 2·30 + 8·3 = 516 units from x = 52.
  float x = 312 - 260;
  for (const char c : std::string_view("01:23:45")) {
    const float cell = c == ':' ? 30.0f : 72.0f;
    vg.Text(x + cell / 2, 171, std::string_view(&c, 1));
    x += cell + 3;
  }
  Label(vg, 71, 240.5f, "WORKED  02:00:00  OF 10:00:00", 15, kTextDim, 2.6f, 0);
  vg.BeginPath();
  vg.RoundedRect(71, 251, 230, 3, 1.5f);
  vg.FillColor(vg::Rgb(50, 52, 56));
  vg.Fill();
  vg.BeginPath();
  // The filled part is 46 of the bar's 230 units, the same 20% as 2 of 10 hours in the text above.
  vg.RoundedRect(71, 251, 46, 3, 1.5f);
  vg.FillColor(kTextDim);
  vg.Fill();
  Label(vg, 547, 240.5f, "TRACKING", 15.5f, kAccent, 2.8f, 2);
  GlowDot(vg, 450, 240.5f, 4.5f, kAccent, true);

  // Right card: earnings.
  Card(vg, 591, 78, 207, 185);
  Label(vg, 614, 105, "EARNINGS", 18.5f, kTextMuted, 4, 0);
  vg.FontFace("Rajdhani");
  vg.FontSize(68);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  vg.FillColor(kAmber);
  vg.Text(613, 175, "1,234.50 \xE2\x82\xAC");
  vg.BeginPath();
  vg.MoveTo(614, 217.5f);
  vg.LineTo(780, 217.5f);
  vg.StrokeColor(vg::Rgb(48, 50, 55));
  vg.Stroke();
  Label(vg, 614, 237, "60.00 \xE2\x82\xAC / h", 23, kText, 1, 0);

  // Buttons between the cards and the bottom rule.
  MainButton(vg, 48, 287, 523, 94);
  vg.BeginPath();
  vg.Rect(581, 277, 227, 118);
  vg.FillPaint(vg::BoxGradient(591, 291, 207, 94, 12, 12, vg::Rgba(0, 0, 0, 110), vg::Rgba(0, 0, 0, 0)));
  vg.Fill();
  vg.BeginPath();
  vg.RoundedRect(591, 287, 207, 94, 12);
  vg.FillPaint(vg::LinearGradient(0, 287, 0, 381, vg::Rgb(46, 48, 52), vg::Rgb(38, 40, 44)));
  vg.Fill();
  vg.StrokeColor(vg::Rgb(20, 21, 24));
  vg.StrokeWidth(1.5f);
  vg.Stroke();
  Label(vg, 660, 335, "SETTINGS", 24, kText, 4, 0);
  Label(vg, 760, 96, "RESET", 16, kText, 2.6f, 1);

  // Smaller texts filling out the count to about forty strings.
  const std::array<std::string_view, 16> extra{"TODAY",    "SESSION",  "00:42:10", "01:10:00", "FROM DAW",
                                               "RENAME",   "CUSTOM",   "BUDGET",   "TIME",     "LEFT",
                                               "OF",       "RATE",     "TEAM",     "ALBUM",    "WORK LOG",
                                               "LANGUAGE"};
  // The sixteen strings stack at x = 360 from y = 130 in 7-unit steps, ending at 235. They add
  // text work to the frame rather than forming a layout.
  float ty = 130;
  for (const std::string_view text : extra) {
    vg.FontFace("Saira");
    vg.FontSize(13);
    vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
    vg.FillColor(kTextDim);
    vg.Text(360, ty, text);
    ty += 7;
  }
  vg.Restore();
}

// A design-size canvas at a device scale, with the editor's fonts registered.
struct Canvas {
  // The image is the design size times the scale, truncated, e.g. 1680 × 936 at scale 2. Fonts are
  // registered once here, outside every timed loop.
  explicit Canvas(float scale) : image(static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale)) {
    RegisterFonts(vg);
  }
  // Declared before image, so it is built first.
  vg::Context vg;
  vg::Image image;
};

// Argument: device scale. Drawn on the calling thread, as the editor draws.
void BM_FullFrame(benchmark::State& state) {
  // The integer argument is the device scale handed to BeginFrame, while the frame is still
  // described in 840 × 468 design units.
  const float scale = static_cast<float>(state.range(0));
  Canvas canvas(scale);
  vg::Context& vg = canvas.vg;
  vg::Image& image = canvas.image;
  for (auto _ : state) {
    vg.BeginFrame(image, kWidth, kHeight, scale);
    DrawFrame(vg);
    vg.EndFrame();
    // Keeps the rendered pixels counted as used, so the drawing is not optimised away.
    benchmark::DoNotOptimize(image.Data());
  }
}
BENCHMARK(BM_FullFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The redraw a running clock causes once a second: the clock figure's box of the left card.
void BM_ClockRedraw(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0));
  Canvas canvas(scale);
  vg::Context& vg = canvas.vg;
  vg::Image& image = canvas.image;
  // An untimed full frame first gives the image its content outside the clock box.
  vg.BeginFrame(image, kWidth, kHeight, scale);
  DrawFrame(vg);
  vg.EndFrame();
  // Four pixel values scaled from design units; at scale 2 they are 120, 192, 1128 and 492.
  const vg::PixelBox clock{static_cast<int>(60 * scale), static_cast<int>(96 * scale), static_cast<int>(564 * scale),
                          static_cast<int>(246 * scale)};
  for (auto _ : state) {
    // Each timed round still issues the whole frame but passes the single box to BeginFrame, so
    // comparing with BM_FullFrame shows the box's effect.
    vg.BeginFrame(image, kWidth, kHeight, scale, std::span(&clock, 1));
    DrawFrame(vg);
    vg.EndFrame();
  }
}
BENCHMARK(BM_ClockRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the large backdrop shadow from DrawFrame: one rectangle filled with a box gradient over
// most of the canvas.
void BM_CardShadow(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0));
  Canvas canvas(scale);
  vg::Context& vg = canvas.vg;
  vg::Image& image = canvas.image;
  for (auto _ : state) {
    vg.BeginFrame(image, kWidth, kHeight, scale);
    vg.BeginPath();
    vg.Rect(4, 19, 832, 449);
    vg.FillPaint(vg::BoxGradient(24, 35, 792, 409, 10, 22, vg::Rgba(0, 0, 0, 150), vg::Rgba(0, 0, 0, 0)));
    vg.Fill();
    vg.EndFrame();
  }
}
BENCHMARK(BM_CardShadow)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Only the left card's caption: twelve glyphs, each measured twice and drawn once.
void BM_SpacedLabel(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0));
  Canvas canvas(scale);
  vg::Context& vg = canvas.vg;
  vg::Image& image = canvas.image;
  for (auto _ : state) {
    vg.BeginFrame(image, kWidth, kHeight, scale);
    Label(vg, 71, 105, "PROJECT TIME", 18.5f, kTextMuted, 4, 0);
    vg.EndFrame();
  }
}
BENCHMARK(BM_SpacedLabel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Only the blurred glow pass of the button text. The blur is set again each round because the
// context keeps it between frames.
void BM_GlowLabel(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0));
  Canvas canvas(scale);
  vg::Context& vg = canvas.vg;
  vg::Image& image = canvas.image;
  for (auto _ : state) {
    vg.BeginFrame(image, kWidth, kHeight, scale);
    vg.FontFace("Saira");
    vg.FontSize(37);
    vg.FontBlur(8);
    vg.FillColor(vg::WithAlpha(kAccent, 55));
    SpacedText(vg, 200, 300, "STOP TIMER", 5.5f, 0);
    vg.EndFrame();
  }
}
// Wall time is reported, like the other benchmarks here, since the drawing runs on the calling
// thread.
BENCHMARK(BM_GlowLabel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
