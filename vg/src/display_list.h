#pragma once
// The drawing of one frame, recorded in device pixels and replayed at the end of the frame. Every command carries
// the pixels it may touch, so a replay within a box of the target works through what reaches that box only.
// [main-thread]: recorded, prepared and replayed by the drawing context's thread.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "glow.h"
#include "paint_render.h"
#include "path_builder.h"
#include "vg/paint.h"
#include "vg/types.h"

namespace vg::detail {

// A paint as it will be drawn: the paint, the user-to-device transform of the moment it was used, global alpha.
struct Source {
  Paint paint;
  Transform toDevice;
  float alpha = 1.0f;
};

struct PathFill {
  PathBuilder path;
  Source source;
};

struct BoxFill {
  PathBuilder path;
  BoxBand band;
};

struct GradientFill {
  PathBuilder path;
  GradientImage image;
};

struct PathStroke {
  PathBuilder path;
  Source source;
  float width = 1.0f;
  float miterLimit = 10.0f;
  Cap cap = Cap::kButt;
  Join join = Join::kMiter;
};

// A glyph's glow at whole device pixels.
struct GlowPlacement {
  std::shared_ptr<const GlowMask> mask;
  int x = 0;
  int y = 0;
};

struct GlyphRun {
  std::vector<cairo_glyph_t> glyphs;    // device positions (crisp text)
  cairo_scaled_font_t* font = nullptr;  // referenced while recorded
  Source source;
  bool glow = false;
  std::vector<GlowPlacement> glows;  // blurred text: one per glyph with ink
};

class DisplayList {
 public:
  DisplayList() = default;
  ~DisplayList();
  DisplayList(const DisplayList&) = delete;
  DisplayList& operator=(const DisplayList&) = delete;

  void Clear();
  bool Empty() const { return commands_.empty(); }
  // The pixels all commands together may touch.
  PixelRect Extent() const;

  // Each Add returns the command's payload to fill in; `bounds` are the device pixels it may touch (not empty) and
  // `scissor`, when given, the device rectangle it is clipped to.
  PathFill& AddFill(const PixelRect& bounds, const Bounds* scissor);
  BoxFill& AddBoxFill(const PixelRect& bounds, const Bounds* scissor);
  GradientFill& AddGradientFill(const PixelRect& bounds, const Bounds* scissor);
  PathStroke& AddStroke(const PixelRect& bounds, const Bounds* scissor);
  // Text drawn straight after text of the same font, paint and scissor joins the same run (letter-spaced labels
  // are drawn one glyph at a time), so append to the run's glyphs or glows.
  GlyphRun& AddGlyphs(const PixelRect& bounds, const Bounds* scissor, cairo_scaled_font_t* font,
                      const Source& source, bool glow);
  void DropLast();  // forgets the command just added
  // Declares that the command just added paints every pixel of `cover` opaquely, so earlier commands need not
  void SetCover(const PixelRect& cover);

  // Finds what later opaque shapes hide of each command, and computes the box-gradient bands and gradient images.
  void Prepare();
  // Draws every command that reaches `box` (device pixels), clipped to it; `cr` maps device pixels.
  void Replay(cairo_t* cr, const PixelRect& box) const;

 private:
  enum class Kind { kFill, kBoxFill, kGradientFill, kStroke, kGlyphs };
  struct Command {
    Kind kind = Kind::kFill;
    std::size_t index = 0;
    PixelRect bounds;
    bool clipped = false;
    Bounds scissor;
    PixelRect cover;       // pixels this command paints opaquely (may be empty)
    std::ptrdiff_t hiddenBy = -1;  // a later command whose cover hides part of this one
  };

  void FindHidden();

  // Payload stores keep their elements (and their buffers) from frame to frame.
  template <typename T>
  struct Store {
    std::vector<T> items;
    std::size_t used = 0;
    T& Next() {
      if (used == items.size()) items.emplace_back();
      return items[used++];
    }
  };

  Command& Push(Kind kind, std::size_t index, const PixelRect& bounds, const Bounds* scissor);
  void Draw(cairo_t* cr, const Command& c, const PixelRect& piece) const;

  std::vector<Command> commands_;
  Store<PathFill> fills_;
  Store<BoxFill> boxFills_;
  Store<GradientFill> gradientFills_;
  Store<PathStroke> strokes_;
  Store<GlyphRun> glyphs_;
};

}  // namespace vg::detail
