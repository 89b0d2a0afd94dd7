// Renders a sheet of the vector-graphics primitives (shapes, gradients, box gradients, holes, strokes with caps and
// joins, the editor's fonts with and without glow, text alignment and line breaking) to PNG at scale 1 and 2, so a
// person can check that the drawing layer is crisp, correctly placed and antialiased.
// Usage: vg_sample_sheet [output-folder]   (writes vg_sample_sheet_1x.png and vg_sample_sheet_2x.png)

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "resources/fonts.h"
#include "vg/vg.h"

namespace {

// Sheet size in design units. Rendered at ratios 1 and 2, the owned image becomes 840 x 680 and
// 1680 x 1360 pixels.
constexpr float kWidth = 840.0f;
constexpr float kHeight = 680.0f;

const vg::Color kAccent = vg::Rgb(62, 232, 242);
const vg::Color kAmber = vg::Rgb(255, 183, 74);
const vg::Color kText = vg::Rgb(214, 216, 220);
const vg::Color kDim = vg::Rgb(140, 143, 149);

// Sets every text state it depends on, because sections leave the face, size, blur and alignment
// changed. Blur 0 keeps a caption crisp even after a glow sample.
void Caption(vg::Context& vg, float x, float y, const char* text) {
  vg.FontFace("Saira");
  vg.FontSize(12.0f);
  vg.FontBlur(0.0f);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignBaseline);
  vg.FillColor(kDim);
  vg.Text(x, y, text);
}

// A row of primitives between y 32 and 72. Fill keeps the path, so each shape starts with
// BeginPath; without it, the next Fill would repaint earlier shapes in the new colour.
void Shapes(vg::Context& vg) {
  Caption(vg, 20, 22, "shapes: rect, rounded rect, circle, ellipse, arcs cw / ccw, quad and cubic curves");
  vg.BeginPath();
  vg.Rect(20, 32, 50, 40);
  vg.FillColor(kAccent);
  vg.Fill();
  vg.BeginPath();
  vg.RoundedRect(85, 32, 60, 40, 10);
  vg.FillColor(kAmber);
  vg.Fill();
  vg.BeginPath();
  vg.Circle(180, 52, 20);
  vg.FillColor(vg::Rgb(255, 90, 80));
  vg.Fill();
  vg.BeginPath();
  vg.Ellipse(240, 52, 30, 16);
  vg.FillColor(vg::Rgb(120, 200, 120));
  vg.Fill();
  // A pie slice swept clockwise and one counter-clockwise over the same two angles.
  for (int i = 0; i < 2; ++i) {
    // The two slices sit 55 units apart, centred at x 305 and 360.
    const float cx = 305.0f + static_cast<float>(i) * 55.0f;
    vg.BeginPath();
    // Starting at the centre makes Arc join it with a line, and ClosePath returns to it, so the
    // fill is a pie slice rather than a chord segment.
    vg.MoveTo(cx, 52);
    // Both sweeps run from -2.6 to 2.0 radians. Opposite directions between the same two angles
    // cover the two different parts of the circle.
    vg.Arc(cx, 52, 20, -2.6f, 2.0f, i == 0 ? vg::Direction::kClockwise : vg::Direction::kCounterClockwise);
    vg.ClosePath();
    vg.FillColor(i == 0 ? kAccent : kAmber);
    vg.Fill();
  }
  vg.BeginPath();
  vg.MoveTo(400, 72);
  // The control point sits above at y 20, so the curve arches up between two points on y 72.
  // ClosePath adds the flat bottom edge.
  vg.QuadTo(425, 20, 450, 72);
  vg.ClosePath();
  vg.FillColor(kText);
  vg.Fill();
  vg.BeginPath();
  vg.MoveTo(465, 72);
  // The control points lie on opposite sides of the chord, giving an S-shaped edge. LineTo drops
  // to y 72, so the fill has a flat base.
  vg.BezierTo(475, 20, 505, 90, 520, 32);
  vg.LineTo(520, 72);
  vg.ClosePath();
  vg.FillColor(vg::Rgb(170, 130, 255));
  vg.Fill();
  // Eye: two quadratic curves, stroked, with a pupil.
  vg.BeginPath();
  // The upper curve bends up (control y 39) and the lower one bends down (control y 65); they meet
  // at x 540 and 562.
  vg.MoveTo(540, 52);
  vg.QuadTo(551, 39, 562, 52);
  vg.QuadTo(551, 65, 540, 52);
  vg.ClosePath();
  vg.StrokeColor(kAmber);
  vg.StrokeWidth(1.6f);
  vg.Stroke();
  vg.BeginPath();
  vg.Circle(551, 52, 3.2f);
  vg.FillColor(kAmber);
  vg.Fill();
}

void Gradients(vg::Context& vg) {
  Caption(vg, 20, 100, "linear, radial and box gradients; a card with its shadow and inner shade; glow dot");
  vg.BeginPath();
  // The gradient runs from x 20 to 110, exactly the rectangle's edges, so the left edge is pure
  // accent and the right edge pure amber.
  vg.Rect(20, 110, 90, 50);
  vg.FillPaint(vg::LinearGradient(20, 0, 110, 0, kAccent, kAmber));
  vg.Fill();
  vg.BeginPath();
  vg.RoundedRect(120, 110, 90, 50, 8);
  // The same path is filled and then stroked, which works because Fill keeps the path.
  vg.FillPaint(vg::LinearGradient(0, 110, 0, 160, vg::Rgb(45, 47, 51), vg::Rgb(35, 37, 40)));
  vg.Fill();
  vg.StrokeColor(vg::Rgb(62, 65, 70));
  vg.StrokeWidth(1);
  vg.Stroke();
  vg.BeginPath();
  vg.Circle(250, 135, 25);
  // White within radius 5 fades to transparent accent at radius 25, the circle's own radius, so
  // the disc has no hard edge.
  vg.FillPaint(vg::RadialGradient(250, 135, 5, 25, vg::Rgb(255, 255, 255), vg::WithAlpha(kAccent, 0)));
  vg.Fill();
  // Box gradient alone: a feathered rounded rectangle.
  vg.BeginPath();
  // The filled rectangle must reach past the feather: the gradient box spans 310..390 x 120..150
  // and fades out 8 units (half the 16 feather) beyond its edge, still inside 290..410 x 105..165.
  vg.Rect(290, 105, 120, 60);
  vg.FillPaint(vg::BoxGradient(310, 120, 80, 30, 8, 16, kAccent, vg::WithAlpha(kAccent, 0)));
  vg.Fill();
  // A card as the editor draws it: shadow, halo, body, border, inner shade.
  const float x = 440, y = 112, w = 150, h = 48;
  vg.BeginPath();
  vg.Rect(x - 20, y - 16, w + 40, h + 40);
  vg.FillPaint(vg::BoxGradient(x, y + 6, w, h, 10, 22, vg::Rgba(0, 0, 0, 150), vg::Rgba(0, 0, 0, 0)));
  vg.Fill();
  vg.BeginPath();
  // The halo is one unit larger all round, with radius 11 (the body's 10 plus 1), so its corners
  // stay concentric with the body.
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
  // Inner shade: the box is moved 3 units down with feather 10. The fill is transparent deeper
  // than 5 units inside that box and dark at its edge. Because the fill is clipped to the card,
  // the top rim, which lies 3 units outside the box, is darker than the bottom rim.
  vg.BeginPath();
  vg.RoundedRect(x, y, w, h, 10);
  vg.FillPaint(vg::BoxGradient(x, y + 3, w, h, 10, 10, vg::Rgba(0, 0, 0, 0), vg::Rgba(0, 0, 0, 90)));
  vg.Fill();
  // Glow dot.
  for (int i = 0; i < 2; ++i) {
    // The first dot, at x 630, is lit and glows. The second, at x 670, is grey with no glow.
    const float cx = 630.0f + static_cast<float>(i) * 40.0f, cy = 135.0f, r = 6.0f;
    if (i == 0) {
      vg.BeginPath();
      // The glow circle has radius 18 (3r). It fades from 45% alpha at radius 3 to transparent at
      // 18 and is drawn first, so the dot sits on top.
      vg.Circle(cx, cy, 3 * r);
      vg.FillPaint(vg::RadialGradient(cx, cy, r / 2, 3 * r, vg::WithAlphaf(kAccent, 0.45f), vg::WithAlpha(kAccent, 0)));
      vg.Fill();
    }
    vg.BeginPath();
    vg.Circle(cx, cy, r);
    vg.FillColor(i == 0 ? kAccent : vg::Rgb(130, 133, 138));
    vg.Fill();
  }
  // Main-button glow: a box gradient around a rounded rectangle.
  vg.BeginPath();
  vg.Rect(700, 100, 130, 70);
  // The button spans 722..808 x 118..152. Feather 26 fades out 13 units beyond it (709..821 x
  // 105..165), inside the 700..830 x 100..170 rectangle being filled.
  vg.FillPaint(vg::BoxGradient(722, 118, 86, 34, 12, 26, vg::WithAlpha(kAccent, 55), vg::WithAlpha(kAccent, 0)));
  vg.Fill();
  vg.BeginPath();
  vg.RoundedRect(722, 118, 86, 34, 12);
  vg.FillPaint(vg::LinearGradient(0, 118, 0, 152, vg::Rgb(16, 44, 48), vg::Rgb(12, 32, 35)));
  vg.Fill();
  vg.BeginPath();
  // The border path is inset 1.5 units on each side (86 - 3 = 83 wide, 34 - 3 = 31 high). The
  // 2.5-wide stroke reaches 1.25 units either side of its path, so it stays inside the button.
  vg.RoundedRect(723.5f, 119.5f, 83, 31, 11);
  vg.StrokeColor(kAccent);
  vg.StrokeWidth(2.5f);
  vg.Stroke();
}

// Builds 32 outline points, angle (2k - 1)·π/32. Points with k % 4 equal to 1 or 2 use radius 17
// and the rest use 13.26, giving 8 teeth. `reverse` walks k from 31 down to 0 so the outline turns
// the other way. `holeReversed` swaps Circle for a counter-clockwise full Arc. PathWinding then
// marks the hole, the latest sub-path, so all four variants must show it empty.
void Gear(vg::Context& vg, float cx, float cy, bool reverse, bool holeReversed) {
  vg.BeginPath();
  for (int i = 0; i < 32; ++i) {
    const int k = reverse ? 31 - i : i;
    const float angle = static_cast<float>(k) * 2.0f * std::numbers::pi_v<float> / 32.0f - std::numbers::pi_v<float> / 32.0f;
    const float radius = (k % 4 == 1 || k % 4 == 2) ? 17.0f : 13.26f;
    const float px = cx + std::cos(angle) * radius;
    const float py = cy + std::sin(angle) * radius;
    if (i == 0) {
      vg.MoveTo(px, py);
    } else {
      vg.LineTo(px, py);
    }
  }
  vg.ClosePath();
  if (holeReversed) {
    vg.Arc(cx, cy, 6.12f, 0, 2 * std::numbers::pi_v<float>, vg::Direction::kCounterClockwise);
    vg.ClosePath();
  } else {
    vg.Circle(cx, cy, 6.12f);
  }
  vg.PathWinding(vg::Winding::kHole);
  vg.FillColor(vg::Rgb(150, 153, 158));
  vg.Fill();
}

void Holes(vg::Context& vg) {
  Caption(vg, 20, 196, "holes drawn either way stay empty");
  // A grid behind, so holes can be seen to be empty.
  vg.BeginPath();
  // 27 vertical lines, 10 units apart from x 20 to 280, behind the shapes, so a filled hole would
  // hide them.
  for (int i = 0; i <= 26; ++i) {
    vg.MoveTo(20.0f + static_cast<float>(i) * 10.0f, 204);
    vg.LineTo(20.0f + static_cast<float>(i) * 10.0f, 254);
  }
  vg.StrokeColor(vg::Rgb(70, 73, 78));
  vg.StrokeWidth(1);
  vg.Stroke();
  Gear(vg, 45, 229, false, false);
  Gear(vg, 90, 229, true, false);
  Gear(vg, 135, 229, false, true);
  Gear(vg, 180, 229, true, true);
  // Ring: a square with a square hole, hole drawn in the same direction as the outline.
  vg.BeginPath();
  // The inner square is inset 11 units on every side (42 - 11 - 20 = 11). Both Rect calls wind the
  // same way, so only PathWinding makes the inner one a hole.
  vg.Rect(215, 208, 42, 42);
  vg.Rect(226, 219, 20, 20);
  vg.PathWinding(vg::Winding::kHole);
  vg.FillColor(kAmber);
  vg.Fill();
}

void Strokes(vg::Context& vg) {
  Caption(vg, 310, 196, "strokes: widths 8 (path in red), 2.5, 1; caps butt / round / square; joins miter / round / bevel");
  const std::array<vg::Cap, 3> caps{vg::Cap::kButt, vg::Cap::kRound, vg::Cap::kSquare};
  const std::array<vg::Join, 3> joins{vg::Join::kMiter, vg::Join::kRound, vg::Join::kBevel};
  // Three columns 170 units apart, each pairing the i-th cap with the i-th join.
  for (int i = 0; i < 3; ++i) {
    const float x = 310.0f + static_cast<float>(i) * 170.0f;
    // Reference line showing where the stroke's path ends.
    vg.LineCap(caps[static_cast<std::size_t>(i)]);
    // Cap and join are state, so they also apply to the two straight lines in the column, whose
    // ends show the cap.
    vg.LineJoin(joins[static_cast<std::size_t>(i)]);
    vg.BeginPath();
    vg.MoveTo(x, 240);
    vg.LineTo(x + 30, 212);
    vg.LineTo(x + 60, 240);
    vg.LineTo(x + 90, 212);
    vg.StrokeColor(kAccent);
    vg.StrokeWidth(8);
    vg.Stroke();
    vg.StrokeColor(vg::Rgb(255, 90, 80));
    vg.StrokeWidth(1);
    // The zigzag is stroked a second time, 1 wide in red, over the 8-wide stroke. This works
    // because Stroke keeps the path.
    vg.Stroke();
    vg.BeginPath();
    vg.MoveTo(x + 105, 214);
    vg.LineTo(x + 150, 214);
    vg.StrokeColor(kText);
    vg.StrokeWidth(2.5f);
    vg.Stroke();
    vg.BeginPath();
    vg.MoveTo(x + 105, 232);
    vg.LineTo(x + 150, 232);
    vg.StrokeWidth(1);
    vg.Stroke();
  }
  // Restores the default cap and join so later drawing does not inherit the last column's square
  // caps and bevel joins.
  vg.LineCap(vg::Cap::kButt);
  vg.LineJoin(vg::Join::kMiter);
}

void Fonts(vg::Context& vg) {
  Caption(vg, 20, 282, "fonts, crisp and with a glow (blur 8 behind, blur 0 in front)");
  struct Sample {
    const char* font;
    float size;
    const char* text;
  };
  const std::array<Sample, 4> samples{{
      {"Michroma", 19, "TARVESK KORVELIN 0123"},
      {"Saira", 24, "START TIMER Ää Éé ñ"},
      {"SairaMedium", 40, "01:23:45"},
      {"Rajdhani", 40, "1,234.50 €"},
  }};
  float y = 312;
  for (const Sample& s : samples) {
    vg.FontFace(s.font);
    vg.FontSize(s.size);
    vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
    vg.FontBlur(0);
    vg.FillColor(kText);
    // Each sample is drawn crisp at x 20, then at x 430 twice: blurred (blur 8) as a glow and
    // crisp on top at the same point.
    vg.Text(20, y, s.text);
    vg.FontBlur(8);
    vg.FillColor(vg::WithAlpha(kAccent, 70));
    vg.Text(430, y, s.text);
    vg.FontBlur(0);
    vg.FillColor(kAccent);
    vg.Text(430, y, s.text);
    // The text is middle-aligned on y, so half the size reaches its lower edge; a 19-unit sample
    // puts its caption at y + 18.5.
    Caption(vg, 20, y + s.size * 0.5f + 9.0f, s.font);
    // The next sample starts its size plus 22 units lower: 312, then 353, 399 and 461.
    y += s.size + 22.0f;
  }
}

void Alignment(vg::Context& vg) {
  Caption(vg, 20, 530, "alignment: left / centre / right at the cross; top / middle / baseline / bottom on the line");
  const std::array<int, 3> horizontal{vg::kAlignLeft, vg::kAlignCenter, vg::kAlignRight};
  const std::array<const char*, 3> hText{"Left", "Centre", "Right"};
  for (int i = 0; i < 3; ++i) {
    // Crosses 80 wide and 28 high at x 90, 220 and 350. Each word is drawn with a different
    // horizontal alignment at the crossing point.
    const float x = 90.0f + static_cast<float>(i) * 130.0f;
    const float y = 560;
    vg.BeginPath();
    vg.MoveTo(x - 40, y);
    vg.LineTo(x + 40, y);
    vg.MoveTo(x, y - 14);
    vg.LineTo(x, y + 14);
    vg.StrokeColor(vg::Rgb(255, 90, 80));
    vg.StrokeWidth(1);
    vg.Stroke();
    vg.FontFace("Saira");
    vg.FontSize(18);
    vg.TextAlign(horizontal[static_cast<std::size_t>(i)] | vg::kAlignMiddle);
    vg.FillColor(kText);
    vg.Text(x, y, hText[static_cast<std::size_t>(i)]);
    // Text bounds as a frame.
    vg::Bounds b;
    // The bounds use the same point and the current alignment, so the frame should enclose the
    // word. The stroke width of 1 set above still applies.
    vg.TextBounds(x, y, hText[static_cast<std::size_t>(i)], &b);
    vg.BeginPath();
    vg.Rect(b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY);
    vg.StrokeColor(vg::WithAlpha(kAccent, 120));
    vg.Stroke();
  }
  const std::array<int, 4> vertical{vg::kAlignTop, vg::kAlignMiddle, vg::kAlignBaseline, vg::kAlignBottom};
  const std::array<const char*, 4> vText{"Top", "Middle", "Baseline", "Bottom"};
  vg.BeginPath();
  vg.MoveTo(440, 560);
  vg.LineTo(830, 560);
  vg.StrokeColor(vg::Rgb(255, 90, 80));
  vg.Stroke();
  for (int i = 0; i < 4; ++i) {
    vg.FontFace("Saira");
    vg.FontSize(18);
    vg.TextAlign(vg::kAlignLeft | vertical[static_cast<std::size_t>(i)]);
    vg.FillColor(kText);
    // Four words, 95 units apart, all placed on the red line at y 560, each with a different
    // vertical alignment.
    vg.Text(445.0f + static_cast<float>(i) * 95.0f, 560, vText[static_cast<std::size_t>(i)]);
  }
}

void LineBreaking(vg::Context& vg) {
  Caption(vg, 20, 600, "line breaking into rows of at most 172 units (frame), with a multi-byte word");
  const char* text = "Überlange Projektnamen werden umbrochen, Supercalifragilisticexpialidocious auch.";
  vg.FontFace("Saira");
  vg.FontSize(16);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignTop);
  std::array<vg::TextRow, 6> rows{};
  // At most 6 rows are filled; `count` says how many. Each row is a byte range into `text`.
  const std::size_t count = vg.TextBreakLines(text, 172, rows);
  const std::string_view all(text);
  float y = 608;
  for (std::size_t i = 0; i < count; ++i) {
    vg.FillColor(kText);
    // Rows are byte ranges, so substr copies the multi-byte "Ü" whole.
    vg.Text(20, y, all.substr(rows[i].start, rows[i].end - rows[i].start));
    // y advances by the font's line height, so after the loop it is the bottom of the last row.
    y += vg.TextMetrics().lineHeight;
  }
  vg.BeginPath();
  // The frame starts 2 units above the first row and grows with `count`, showing whether any row
  // passes 172 units.
  vg.Rect(20, 606, 172, y - 606);
  vg.StrokeColor(vg::WithAlpha(kAccent, 120));
  vg.StrokeWidth(1);
  vg.Stroke();
  // Scissor: a long text clipped to a box.
  vg.Save();
  vg.Scissor(260, 610, 150, 24);
  vg.FontSize(20);
  vg.TextAlign(vg::kAlignLeft | vg::kAlignMiddle);
  vg.FillColor(kAmber);
  vg.Text(262, 622, "clipped by a scissor rectangle");
  vg.Restore();
  vg.BeginPath();
  vg.Rect(260, 610, 150, 24);
  vg.StrokeColor(vg::WithAlpha(kAmber, 120));
  vg.Stroke();
}

bool Render(const std::string& folder, float scale) {
  // A fresh context for each scale, so every font is registered again and the owned image is sized
  // for this scale.
  vg::Context vg;
  for (const resources::EmbeddedFont& font : resources::EditorFonts()) {
    // Any font that fails to register stops this render, since the samples would otherwise fall
    // back to another face.
    if (vg.CreateFontMem(font.name, font.bytes) < 0) {
      std::fprintf(stderr, "vg_sample_sheet: cannot register font %.*s\n", static_cast<int>(font.name.size()),
                   font.name.data());
      return false;
    }
  }
  vg.BeginFrame(kWidth, kHeight, scale);
  vg.BeginPath();
  // The owned image starts transparent, so the whole sheet is painted with the background first.
  vg.Rect(0, 0, kWidth, kHeight);
  vg.FillColor(vg::Rgb(17, 19, 23));
  vg.Fill();
  Shapes(vg);
  Gradients(vg);
  Holes(vg);
  Strokes(vg);
  Fonts(vg);
  Alignment(vg);
  LineBreaking(vg);
  // The pixels are in the owned image only after EndFrame, so the PNG is written after it.
  vg.EndFrame();
  // "1x" only for a scale of exactly 1.0; any other scale is named "2x".
  const std::string path = folder + "/vg_sample_sheet_" + (scale == 1.0f ? "1x" : "2x") + ".png";
  if (!vg.OwnImage()->WritePng(path)) {
    std::fprintf(stderr, "vg_sample_sheet: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  // The folder defaults to the current directory. && skips the 2x render when the 1x render fails,
  // and either failure exits with 1.
  return Render(folder, 1.0f) && Render(folder, 2.0f) ? 0 : 1;
}
