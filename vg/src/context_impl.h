#pragma once
// The private state of vg::Context, shared by its drawing (context.cpp) and text (context_text.cpp) halves.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "display_list.h"
#include "font.h"
#include "paint_render.h"
#include "path_builder.h"
#include "text_layout.h"
#include "vg/context.h"

namespace vg {

struct Context::Impl {
  struct State {
    Paint fill = SolidPaint(Rgb(255, 255, 255));
    Paint stroke = SolidPaint(Rgb(0, 0, 0));
    float strokeWidth = 1.0f;
    float miterLimit = 10.0f;
    Cap cap = Cap::kButt;
    Join join = Join::kMiter;
    float alpha = 1.0f;
    Transform xform;
    bool scissor = false;
    Bounds scissorRect;  // frame units (transformed, before the device ratio)
    int font = 0;
    float fontSize = 16.0f;
    float fontBlur = 0.0f;
    int align = kAlignLeft | kAlignBaseline;
    float lineHeight = 1.0f;
  };

  Impl();
  ~Impl();

  State& Current() { return states[static_cast<std::size_t>(depth - 1)]; }
  const State& Current() const { return states[static_cast<std::size_t>(depth - 1)]; }

  // User units to device pixels.
  Transform ToDevice() const;
  detail::Point Map(float x, float y) const;
  float AverageScale() const;  // of the user transform, for stroke widths and font sizes
  // The device pixels drawing may change: the target, narrowed by the boxes being redrawn and the scissor.
  detail::PixelRect Limit() const;
  // Marks the latest sub-path as covering the user rectangle (x0, y0)-(x1, y1) entirely.
  void HintCover(float x0, float y0, float x1, float y1);
  // The scissor in device pixels (in `storage`), or null without one.
  const Bounds* DeviceScissor(Bounds& storage) const;

  detail::Font* CurrentFont();
  bool InFrame() const { return target != nullptr; }
  // Renders what the frame recorded into the target and ends the frame.
  void EndFrame();

  std::array<State, kMaxStates> states{};
  int depth = 1;
  detail::PathBuilder path;

  std::shared_ptr<detail::FreeTypeLibrary> freeType;
  std::vector<std::unique_ptr<detail::Font>> fonts;

  Image* target = nullptr;
  std::optional<Image> ownImage;
  float ratio = 1.0f;

  // The boxes this frame redraws (empty: the whole target, uncleared) and their bounds.
  std::vector<detail::PixelRect> redraw;
  detail::PixelRect redrawBounds;

  detail::DisplayList list;

  // Reused from text to text. Scratch memory belongs to the context, not to the drawing thread: a thread_local with a
  // destructor would keep a Windows DLL loaded until the host's UI thread ends, whatever FreeLibrary asks.
  std::vector<detail::PlacedGlyph> placed;
  std::vector<detail::GlowPlacement> glows;
};

}  // namespace vg
