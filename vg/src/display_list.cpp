/*
 * Records one frame's drawing as a list of commands in device pixels and replays it into a Cairo
 * context, one box of the target at a time. Each Add call pushes a command holding a kind, a
 * bounding rectangle, an optional scissor and an index into the payload store of that kind, which
 * the caller then fills in. The call order is: record with the Add calls (optionally SetCover
 * after each), then Prepare, then any number of Replay calls, then Clear. Prepare links each
 * command to a later opaque cover so that Replay can skip the pixels that cover paints over
 * anyway.
 */
#include "display_list.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace vg::detail {
namespace {

// Compares every field of the two sources, so text with the same paint but a different transform
// or alpha starts a new run.
bool SameSource(const Source& a, const Source& b) {
  return SamePaint(a.paint, b.paint) && a.alpha == b.alpha && a.toDevice.sx == b.toDevice.sx &&
         a.toDevice.sy == b.toDevice.sy && a.toDevice.tx == b.toDevice.tx && a.toDevice.ty == b.toDevice.ty;
}

cairo_line_cap_t ToCairo(Cap cap) {
  switch (cap) {
    case Cap::kRound:
      return CAIRO_LINE_CAP_ROUND;
    case Cap::kSquare:
      return CAIRO_LINE_CAP_SQUARE;
    case Cap::kButt:
      break;
  }
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t ToCairo(Join join) {
  switch (join) {
    case Join::kRound:
      return CAIRO_LINE_JOIN_ROUND;
    case Join::kBevel:
      return CAIRO_LINE_JOIN_BEVEL;
    case Join::kMiter:
      break;
  }
  return CAIRO_LINE_JOIN_MITER;
}

}  // namespace

// Clear drops the font references the glyph runs took, so destroying the list releases them too.
DisplayList::~DisplayList() { Clear(); }

// Payload elements are not freed, only marked unused, so their vectors keep their buffers for the
// next frame. Glyph runs must release their scaled-font reference and their shared glow masks
// here, because a reused slot would otherwise keep them alive.
void DisplayList::Clear() {
  for (std::size_t i = 0; i < glyphs_.used; ++i) {
    cairo_scaled_font_destroy(glyphs_.items[i].font);
    glyphs_.items[i].font = nullptr;
    glyphs_.items[i].glows.clear();
  }
  commands_.clear();
  fills_.used = 0;
  boxFills_.used = 0;
  gradientFills_.used = 0;
  strokes_.used = 0;
  glyphs_.used = 0;
}

// The returned reference points into commands_ and is only valid until the next push.
DisplayList::Command& DisplayList::Push(Kind kind, std::size_t index, const PixelRect& bounds, const Bounds* scissor) {
  Command c;
  c.kind = kind;
  c.index = index;
  c.bounds = bounds;
  if (scissor != nullptr) {
    c.clipped = true;
    c.scissor = *scissor;
  }
  commands_.push_back(c);
  return commands_.back();
}

PathFill& DisplayList::AddFill(const PixelRect& bounds, const Bounds* scissor) {
  // The index is read before Next() increments `used`, so it is the slot Next() hands back.
  Push(Kind::kFill, fills_.used, bounds, scissor);
  return fills_.Next();
}

BoxFill& DisplayList::AddBoxFill(const PixelRect& bounds, const Bounds* scissor) {
  Push(Kind::kBoxFill, boxFills_.used, bounds, scissor);
  return boxFills_.Next();
}

GradientFill& DisplayList::AddGradientFill(const PixelRect& bounds, const Bounds* scissor) {
  Push(Kind::kGradientFill, gradientFills_.used, bounds, scissor);
  return gradientFills_.Next();
}

PathStroke& DisplayList::AddStroke(const PixelRect& bounds, const Bounds* scissor) {
  Push(Kind::kStroke, strokes_.used, bounds, scissor);
  return strokes_.Next();
}

GlyphRun& DisplayList::AddGlyphs(const PixelRect& bounds, const Bounds* scissor, cairo_scaled_font_t* font,
                                 const Source& source, bool glow) {
  // Merging is only tried against the command just before, so any other command in between starts
  // a new run and keeps the drawing order.
  if (!commands_.empty() && commands_.back().kind == Kind::kGlyphs) {
    Command& last = commands_.back();
    GlyphRun& run = glyphs_.items[last.index];
    const bool sameScissor = scissor == nullptr ? !last.clipped
                                                : last.clipped && last.scissor.minX == scissor->minX &&
                                                      last.scissor.minY == scissor->minY &&
                                                      last.scissor.maxX == scissor->maxX &&
                                                      last.scissor.maxY == scissor->maxY;
    if (run.font == font && run.glow == glow && sameScissor && SameSource(run.source, source)) {
      // The merged command's bounds grow to the union of both rectangles, for example {0,0,10,12}
      // and {10,0,18,12} give {0,0,18,12}.
      last.bounds = {std::min(last.bounds.x0, bounds.x0), std::min(last.bounds.y0, bounds.y0),
                     std::max(last.bounds.x1, bounds.x1), std::max(last.bounds.y1, bounds.y1)};
      return run;
    }
  }
  // A new run takes its own reference on the font, which Clear or DropLast releases.
  Push(Kind::kGlyphs, glyphs_.used, bounds, scissor);
  GlyphRun& run = glyphs_.Next();
  run.font = cairo_scaled_font_reference(font);
  run.source = source;
  run.glow = glow;
  // The slot may be reused from an earlier frame, so the glyphs and glows left in it are cleared.
  run.glyphs.clear();
  run.glows.clear();
  return run;
}

void DisplayList::DropLast() {
  if (commands_.empty()) return;
  switch (commands_.back().kind) {
    case Kind::kFill:
      --fills_.used;
      break;
    case Kind::kBoxFill:
      --boxFills_.used;
      break;
    case Kind::kGradientFill:
      --gradientFills_.used;
      break;
    case Kind::kStroke:
      --strokes_.used;
      break;
    case Kind::kGlyphs: {
      GlyphRun& run = glyphs_.items[--glyphs_.used];
      cairo_scaled_font_destroy(run.font);
      run.font = nullptr;
      run.glows.clear();
      break;
    }
  }
  commands_.pop_back();
}

namespace {

// Up to four rectangles that cover `a` less `hole`; returns how many.
std::size_t Subtract(const PixelRect& a, const PixelRect& hole, std::array<PixelRect, 4>& out) {
  // Only the part of the hole inside `a` matters. An example with a = {0,0,100,100} and hole =
  // {20,30,60,200}: h = {20,30,60,100}, giving a top strip {0,0,100,30}, an empty bottom strip, a
  // left part {0,30,20,100} and a right part {60,30,100,100}, so 3 rectangles.
  const PixelRect h = Intersect(a, hole);
  if (h.Empty()) {
    out[0] = a;
    return 1;
  }
  std::size_t n = 0;
  // The top and bottom strips span the full width of `a` and the side parts only the hole's rows,
  // so the pieces never overlap.
  const PixelRect parts[4] = {{a.x0, a.y0, a.x1, h.y0}, {a.x0, h.y1, a.x1, a.y1}, {a.x0, h.y0, h.x0, h.y1},
                              {h.x1, h.y0, a.x1, h.y1}};
  for (const PixelRect& p : parts) {
    if (!p.Empty()) out[n++] = p;
  }
  return n;
}

}  // namespace

PixelRect DisplayList::Extent() const {
  // With no commands the result is an empty default rectangle.
  if (commands_.empty()) return {};
  PixelRect e = commands_.front().bounds;
  for (const Command& c : commands_) {
    e = {std::min(e.x0, c.bounds.x0), std::min(e.y0, c.bounds.y0), std::max(e.x1, c.bounds.x1),
         std::max(e.y1, c.bounds.y1)};
  }
  return e;
}

void DisplayList::SetCover(const PixelRect& cover) {
  if (commands_.empty()) return;
  Command& c = commands_.back();
  // The cover is cut down to the command's own bounds, so it never claims pixels the command does
  // not touch.
  c.cover = Intersect(cover, c.bounds);
}

void DisplayList::FindHidden() {
  // Large opaque shapes drawn later hide what lies under them (a card over its shadow, over the background).
  // Each command takes the later cover that hides most of it; small covers are not worth a clip.
  constexpr long kMinCoverPixels = 64 * 64;
  // The width is widened to long before the multiply so large rectangles do not overflow int.
  auto area = [](const PixelRect& r) { return r.Empty() ? 0L : static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0); };
  std::vector<std::size_t> covers;
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    // The indices are pushed in ascending order, which the upper_bound search below needs.
    if (area(commands_[i].cover) >= kMinCoverPixels) covers.push_back(i);
  }
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    Command& c = commands_[i];
    // It is reset for every command, so Prepare can run again after more commands are recorded.
    c.hiddenBy = -1;
    long best = 0;
    // upper_bound skips covers at or before i, so only commands drawn later than c can hide it,
    // and never c itself.
    for (auto it = std::upper_bound(covers.begin(), covers.end(), i); it != covers.end(); ++it) {
      const long hidden = area(Intersect(c.bounds, commands_[*it].cover));
      if (hidden > best) {
        best = hidden;
        c.hiddenBy = static_cast<std::ptrdiff_t>(*it);
      }
    }
  }
}

void DisplayList::Prepare() {
  // FindHidden must run before any Replay, because Replay reads hiddenBy.
  FindHidden();
  for (std::size_t t = 0; t < boxFills_.used; ++t) RenderBoxBand(boxFills_.items[t].band);
  for (std::size_t t = 0; t < gradientFills_.used; ++t) RenderGradientImage(gradientFills_.items[t].image);
}

void DisplayList::Draw(cairo_t* cr, const Command& c, const PixelRect& piece) const {
  switch (c.kind) {
    case Kind::kFill: {
      const PathFill& f = fills_.items[c.index];
      cairo_new_path(cr);
      f.path.AppendForFill(cr);
      // The fill rule and tolerance used here are set once per Replay rather than per command.
      SetSource(cr, f.source.paint, f.source.toDevice, f.source.alpha);
      cairo_fill(cr);
      return;
    }
    case Kind::kBoxFill: {
      const BoxFill& f = boxFills_.items[c.index];
      // Only box fills use `piece`, the rectangle currently clipped to.
      DrawBoxBand(cr, f.path, f.band, piece);
      return;
    }
    case Kind::kGradientFill: {
      const GradientFill& f = gradientFills_.items[c.index];
      cairo_new_path(cr);
      f.path.AppendForFill(cr);
      SetImageSource(cr, f.image);
      cairo_fill(cr);
      return;
    }
    case Kind::kStroke: {
      const PathStroke& s = strokes_.items[c.index];
      cairo_new_path(cr);
      s.path.AppendAsDrawn(cr);
      cairo_set_line_width(cr, s.width);
      cairo_set_line_cap(cr, ToCairo(s.cap));
      cairo_set_line_join(cr, ToCairo(s.join));
      cairo_set_miter_limit(cr, s.miterLimit);
      SetSource(cr, s.source.paint, s.source.toDevice, s.source.alpha);
      cairo_stroke(cr);
      return;
    }
    case Kind::kGlyphs: {
      const GlyphRun& run = glyphs_.items[c.index];
      // The source is set before both branches because glows are drawn as masks of that same
      // source.
      SetSource(cr, run.source.paint, run.source.toDevice, run.source.alpha);
      if (run.glow) {
        for (const GlowPlacement& g : run.glows) DrawGlow(cr, *g.mask, g.x, g.y);
        return;
      }
      cairo_set_scaled_font(cr, run.font);
      cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
      return;
    }
  }
}

void DisplayList::Replay(cairo_t* cr, const PixelRect& box) const {
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Curves flattened to within a quarter pixel, as immediate-mode vector renderers tessellate them.
  cairo_set_tolerance(cr, 0.25);
  std::array<PixelRect, 4> around{};
  std::vector<PixelRect> pieces;
  for (const Command& c : commands_) {
    const PixelRect visible = Intersect(c.bounds, box);
    if (visible.Empty()) continue;
    // What is left to draw: the visible part less what a later opaque shape hides. Cairo is fastest with one
    // rectangular clip, so that is drawn as the (up to four) rectangles around the hidden part.
    PixelRect hidden{};
    // A command with no hiding cover gets an empty hole, so Subtract returns the whole visible
    // part as one piece.
    if (c.hiddenBy >= 0) hidden = commands_[static_cast<std::size_t>(c.hiddenBy)].cover;
    const std::size_t n = Subtract(visible, hidden, around);
    pieces.assign(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(n));
    for (const PixelRect& piece : pieces) {
      cairo_save(cr);
      cairo_new_path(cr);
      cairo_rectangle(cr, piece.x0, piece.y0, piece.x1 - piece.x0, piece.y1 - piece.y0);
      // A scissor is intersected with the piece by clipping twice, once to the piece and once to
      // the scissor rectangle.
      if (c.clipped) {
        cairo_clip(cr);
        cairo_rectangle(cr, c.scissor.minX, c.scissor.minY, c.scissor.maxX - c.scissor.minX,
                        c.scissor.maxY - c.scissor.minY);
      }
      cairo_clip(cr);
      // Save and restore around each piece undo the clip and the stroke or font state set by Draw.
      Draw(cr, c, piece);
      cairo_restore(cr);
    }
  }
}

}  // namespace vg::detail
