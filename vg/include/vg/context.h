#pragma once
// The vector-graphics context: the drawing model of the editor, in design units, rendered with Cairo and FreeType.
//
// Model (the same as the NanoVG-style calls the drawing code is written against):
//  - A frame renders into an Image at a device pixel ratio: design unit (x, y) lands on device pixel
//    (x * ratio, y * ratio) after the context's own transform (Translate / Scale). What a frame draws is in the
//    image's pixels once EndFrame returns (drawing is recorded and rasterised there, in order).
//  - State (paints, stroke style, global alpha, transform, scissor, font, size, blur, alignment) lives on a stack of
//    kMaxStates entries; Save() beyond it and Restore() below the bottom entry are ignored. BeginFrame resets the stack
//    to one default state.
//  - A path is built from sub-paths (MoveTo, segments, shapes); each shape is a sub-path of its own. PathWinding marks
//    the latest sub-path solid or hole. Fill() fills with the non-zero rule after turning every solid sub-path one way
//    and every hole the other way, so a hole cuts through whatever direction it was drawn in. Points are transformed
//    when they are added; Fill() and Stroke() keep the path, so one path can be filled and then stroked.
//  - Text: a font registered under a name, a size (the height from the font's descender to its ascender, as the
//    drawing code's measurements assume), a blur (a soft glow of the glyphs) and an alignment. Advances are the
//    font's unhinted advances in design units, the same at every device scale.
//
// Defaults: fill white, stroke black, stroke width 1, miter limit 10, butt caps, miter joins, alpha 1, identity
// transform, no scissor, the first registered font, size 16, blur 0, alignment left | baseline.
//
// [main-thread]: a context and everything it returns are used by one thread at a time. Drawing calls outside a frame
// are ignored; measuring calls work at any time.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "vg/color.h"
#include "vg/image.h"
#include "vg/paint.h"
#include "vg/types.h"

namespace vg {

class Context {
 public:
  static constexpr int kMaxStates = 32;

  Context();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // --- Frames ----------------------------------------------------------------------------------------------------
  // Starts drawing into `target` (which must outlive the frame): width x height design units at `devicePixelRatio`
  // device pixels a unit. The target is not cleared. Throws std::invalid_argument for a ratio or size <= 0.
  void BeginFrame(Image& target, float width, float height, float devicePixelRatio);
  // The same, redrawing only `boxes` of the target (device pixels, kept within it): at the end of the frame each box
  // is cleared to transparent and everything the frame drew is rendered within it; every other pixel keeps its
  // value. A box so gets exactly the pixels a whole frame drawn into a cleared image would give it. Drawing that
  // reaches no box costs little: what lies outside the boxes' bounds is not even recorded.
  void BeginFrame(Image& target, float width, float height, float devicePixelRatio, std::span<const PixelBox> boxes);
  // The same into an image the context owns, (re)made to ceil(width x ratio) x ceil(height x ratio) pixels and
  // cleared to transparent; read it with OwnImage().
  void BeginFrame(float width, float height, float devicePixelRatio);
  // Finishes the frame: everything drawn is in the target's pixels. Drawing is recorded and rasterised here, on the
  // calling thread: Cairo's fonts and caches are never shared with another thread.
  void EndFrame();
  bool InFrame() const;
  Image* OwnImage();  // the image of the last BeginFrame(width, height, ratio), or null

  // --- State -----------------------------------------------------------------------------------------------------
  void Save();
  void Restore();
  void Reset();  // the current state back to the defaults
  int StateDepth() const;

  void FillColor(Color color);
  void FillPaint(const Paint& paint);
  void StrokeColor(Color color);
  void StrokePaint(const Paint& paint);
  void StrokeWidth(float width);
  void MiterLimit(float limit);
  void LineCap(Cap cap);
  void LineJoin(Join join);
  void GlobalAlpha(float alpha);  // multiplies every colour drawn, 0..1

  // --- Transform and scissor -------------------------------------------------------------------------------------
  void ResetTransform();
  void Translate(float x, float y);
  void Scale(float x, float y);
  Transform CurrentTransform() const;
  // Limits drawing to a rectangle given in the current transform; Intersect narrows the current scissor.
  void Scissor(float x, float y, float w, float h);
  void IntersectScissor(float x, float y, float w, float h);
  void ResetScissor();

  // --- Paths -----------------------------------------------------------------------------------------------------
  void BeginPath();
  void MoveTo(float x, float y);
  void LineTo(float x, float y);
  void BezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
  void QuadTo(float cx, float cy, float x, float y);
  // An arc of radius r around (cx, cy) from angle a0 to a1 (radians), swept in `dir`; a full turn at most. Joins the
  // current sub-path with a line when there is one, else starts a new sub-path.
  void Arc(float cx, float cy, float r, float a0, float a1, Direction dir);
  void Rect(float x, float y, float w, float h);
  void RoundedRect(float x, float y, float w, float h, float r);
  void Ellipse(float cx, float cy, float rx, float ry);
  void Circle(float cx, float cy, float r);
  void ClosePath();
  void PathWinding(Winding winding);  // applies to the latest sub-path
  void Fill();
  void Stroke();

  // --- Fonts and text --------------------------------------------------------------------------------------------
  // Registers a TrueType / OpenType font from memory under `name` (the bytes are copied). Returns its id, or -1 when
  // the bytes are not a font or the name is empty or taken.
  int CreateFontMem(std::string_view name, std::span<const std::uint8_t> bytes);
  int FindFont(std::string_view name) const;  // -1 when unknown
  void FontFace(std::string_view name);       // an unknown name leaves the face unchanged
  void FontFaceId(int font);
  void FontSize(float size);
  void FontBlur(float blur);  // glow radius in design units; 0 draws crisp glyphs
  void TextAlign(int align);  // Align flags
  void TextLineHeight(float factor);

  // Draws `text` (UTF-8) at (x, y) with the current font, size, blur, alignment and fill paint. Returns the x where a
  // following text would start.
  float Text(float x, float y, std::string_view text);
  // The advance width of `text` (as drawn at x); when `bounds` is given it receives the box of the text drawn at
  // (x, y): horizontally its ink and start point, vertically the line from ascender to descender.
  float TextBounds(float x, float y, std::string_view text, Bounds* bounds = nullptr);
  float TextAdvance(std::string_view text);  // TextBounds(0, 0, text) without the box
  // How much of `text` fits maxWidth with `suffix` behind it (such as "..."), in one pass over the text: its whole
  // advance, and the byte length of the longest prefix of at least minChars characters, and fewer than all, whose
  // advance followed by the suffix, measured as TextAdvance measures the joined text, is at most maxWidth.
  struct PrefixFit {
    float advance = 0.0f;
    std::size_t prefixBytes = std::string_view::npos;  // npos: no such prefix
  };
  PrefixFit FitPrefix(std::string_view text, std::string_view suffix, float maxWidth, std::size_t minChars);
  // The positions of the characters of `text` drawn at (x, y) with the current alignment (for a caret or a click in
  // a text entry). Fills at most out.size() of them and returns how many it filled.
  std::size_t TextGlyphPositions(float x, float y, std::string_view text, std::span<GlyphPosition> out);
  vg::TextMetrics TextMetrics() const;
  // Breaks `text` into rows no wider than breakRowWidth: at blanks, at new lines, and inside a word that is wider
  // than a row by itself. Fills at most rows.size() rows and returns how many it filled.
  std::size_t TextBreakLines(std::string_view text, float breakRowWidth, std::span<TextRow> rows);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vg
