#pragma once
// One registered font: its FreeType face for metrics, a Cairo font face for rendering, and caches of glyph indices,
// glyph metrics and Cairo scaled fonts per device size, so drawing a text costs no font loading after its first use.
// [main-thread]: owned and used by one drawing context.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "glow.h"
#include "gpos_kerning.h"

typedef struct FT_FaceRec_* FT_Face;

namespace vg::detail {

struct FontBytes;  // the font file and the FreeType library, shared with Cairo's face

// A FreeType library handle shared by the fonts of one context and by Cairo's faces, which may outlive them.
class FreeTypeLibrary;
std::shared_ptr<FreeTypeLibrary> MakeFreeTypeLibrary();

// Metrics of one glyph in font units (y grows upwards).
struct GlyphMetrics {
  float advance = 0.0f;
  float xMin = 0.0f;
  float xMax = 0.0f;
  float yMin = 0.0f;
  float yMax = 0.0f;
  bool loaded = false;
};

class Font {
 public:
  // Null when the bytes are not a font FreeType and Cairo can use.
  static std::unique_ptr<Font> Create(std::shared_ptr<FreeTypeLibrary> library, std::string_view name,
                                      std::span<const std::uint8_t> bytes);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return name_; }

  std::uint32_t GlyphIndex(char32_t codepoint);
  const GlyphMetrics& Glyph(std::uint32_t glyph);
  float Kerning(std::uint32_t left, std::uint32_t right);  // font units, from 'kern' or GPOS; 0 without either

  // Vertical metrics in font units (hhea): ascender > 0, descender < 0, and their distance, which a font size spans.
  float Ascender() const { return ascender_; }
  float Descender() const { return descender_; }
  float LineGap() const { return lineGap_; }
  float Height() const { return ascender_ - descender_; }
  float UnitsPerEm() const { return unitsPerEm_; }

  // A Cairo scaled font with an em of `emPixels` device pixels (cached; owned by the font).
  cairo_scaled_font_t* ScaledFont(double emPixels);

  // The glow of a glyph at that em, blurred with `sigma` device pixels (cached); null for a glyph without ink.
  std::shared_ptr<const GlowMask> GlyphGlow(std::uint32_t glyph, double emPixels, float sigma);

 private:
  Font() = default;

  struct ScaledEntry {
    std::int64_t key = 0;
    cairo_scaled_font_t* font = nullptr;
    std::uint64_t lastUse = 0;
  };

  std::string name_;
  std::shared_ptr<FontBytes> bytes_;
  FT_Face face_ = nullptr;                    // ours, for metrics; Cairo renders through a face of its own
  cairo_font_face_t* cairoFace_ = nullptr;
  float ascender_ = 0.0f;
  float descender_ = 0.0f;
  float lineGap_ = 0.0f;
  float unitsPerEm_ = 1000.0f;
  bool hasKerning_ = false;  // an old 'kern' table, which FreeType reads
  GposKerning gpos_;
  std::array<std::uint32_t, 256> latinGlyphs_{};  // glyph + 1 for U+0000..U+00FF, 0 while unknown
  std::unordered_map<char32_t, std::uint32_t> otherGlyphs_;
  std::vector<GlyphMetrics> glyphs_;
  std::vector<ScaledEntry> scaled_;
  std::uint64_t useClock_ = 0;

  struct GlowEntry {
    std::shared_ptr<const GlowMask> mask;
    std::uint64_t lastUse = 0;
  };
  std::unordered_map<std::uint64_t, GlowEntry> glows_;  // by em, sigma and glyph
};

}  // namespace vg::detail
