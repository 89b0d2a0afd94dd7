/*
 * Loads a font file from memory and serves its metrics, kerning and rendering objects to the
 * drawing code. Create opens two FreeType faces over the same copied bytes: one the Font keeps for
 * glyph indices, metrics and kerning, and one handed to a Cairo font face for rendering. That
 * second face, with the shared bytes and library, is released only when Cairo destroys its face.
 * Glyph indices, glyph metrics, scaled fonts per size and glyph glows are cached lazily, and the
 * last two are evicted least recently used, by a shared use clock.
 */
#include "font.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include "cairo_setup.h"

namespace vg::detail {

class FreeTypeLibrary {
 public:
  FreeTypeLibrary() {
    // A failed init leaves the handle null, which Font::Create checks for and rejects.
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FreeTypeLibrary() {
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
  FT_Library Get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

std::shared_ptr<FreeTypeLibrary> MakeFreeTypeLibrary() { return std::make_shared<FreeTypeLibrary>(); }

struct FontBytes {
  std::shared_ptr<FreeTypeLibrary> library;  // released after the bytes' last face is done
  // FreeType memory faces read straight from this buffer, so it must stay alive as long as any
  // face opened on it.
  std::vector<std::uint8_t> data;
};

namespace {

constexpr std::size_t kMaxScaledFonts = 48;  // the sizes of a busy page, fitted labels included
constexpr std::size_t kMaxGlows = 512;

// Sizes are keyed in 1/64 pixel, for example 12.3 px gives llround(787.2) = 787.
std::int64_t EmKey(double emPixels) { return static_cast<std::int64_t>(std::llround(emPixels * 64.0)); }

// Cairo keeps its font faces (and the FreeType face under them) alive in caches after we drop our reference; the
// face is done, and the bytes and library released, only when Cairo destroys its face.
struct CairoFaceOwner {
  std::shared_ptr<FontBytes> bytes;
  FT_Face face = nullptr;
};

// Only the address of this object matters to Cairo, as the key of the user data.
const cairo_user_data_key_t kOwnerKey{};

void DestroyOwner(void* data) {
  auto* owner = static_cast<CairoFaceOwner*>(data);
  FT_Done_Face(owner->face);
  delete owner;
}

FT_Face OpenFace(const FontBytes& bytes) {
  FT_Face face = nullptr;
  // Face index 0 is always opened, so only the first face of a collection is used.
  if (FT_New_Memory_Face(bytes.library->Get(), bytes.data.data(), static_cast<FT_Long>(bytes.data.size()), 0, &face) !=
      0) {
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

}  // namespace

std::unique_ptr<Font> Font::Create(std::shared_ptr<FreeTypeLibrary> library, std::string_view name,
                                   std::span<const std::uint8_t> bytes) {
  // The bytes are copied, so the caller's span need not outlive the call.
  if (!library || library->Get() == nullptr || bytes.empty()) return nullptr;
  auto shared = std::make_shared<FontBytes>();
  shared->library = std::move(library);
  shared->data.assign(bytes.begin(), bytes.end());

  std::unique_ptr<Font> font(new Font());
  font->name_ = std::string(name);
  font->bytes_ = shared;
  font->face_ = OpenFace(*shared);
  if (font->face_ == nullptr) return nullptr;

  // Sizes span the font's ascender to descender (hhea), as the drawing code's measurements assume.
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(font->face_, FT_SFNT_HHEA));
  // A zero or negative hhea height falls back to FreeType's own face metrics, with the line gap
  // taken as what the face height adds beyond ascender minus descender.
  if (hhea != nullptr && hhea->Ascender - hhea->Descender > 0) {
    font->ascender_ = hhea->Ascender;
    font->descender_ = hhea->Descender;
    font->lineGap_ = hhea->Line_Gap;
  } else {
    font->ascender_ = font->face_->ascender;
    font->descender_ = font->face_->descender;
    font->lineGap_ = static_cast<float>(font->face_->height - (font->face_->ascender - font->face_->descender));
  }
  // An unusable height rejects the font. The unique_ptr's destructor then closes face_.
  if (font->Height() <= 0.0f) return nullptr;
  font->unitsPerEm_ = font->face_->units_per_EM > 0 ? font->face_->units_per_EM : 1000.0f;
  font->hasKerning_ = FT_HAS_KERNING(font->face_);
  // GPOS kerning is read only when no 'kern' table is present, so FreeType's kerning wins when
  // both exist.
  if (!font->hasKerning_) {
    FT_ULong length = 0;
    const FT_ULong gposTag = FT_MAKE_TAG('G', 'P', 'O', 'S');
    if (FT_Load_Sfnt_Table(font->face_, gposTag, 0, nullptr, &length) == 0 && length > 0) {
      std::vector<std::uint8_t> gpos(length);
      if (FT_Load_Sfnt_Table(font->face_, gposTag, 0, gpos.data(), &length) == 0) {
        font->gpos_ = GposKerning(std::move(gpos));
      }
    }
  }
  // At least one slot is allocated, so Glyph can always fall back to index 0.
  font->glyphs_.resize(static_cast<std::size_t>(std::max<FT_Long>(font->face_->num_glyphs, 1)));

  auto* owner = new CairoFaceOwner{shared, OpenFace(*shared)};
  if (owner->face == nullptr) {
    delete owner;
    return nullptr;
  }
  PrepareCairo();
  font->cairoFace_ = cairo_ft_font_face_create_for_ft_face(owner->face, 0);
  // If attaching the owner fails Cairo has no callback to run, so the owner is destroyed by hand
  // after the face.
  if (cairo_font_face_set_user_data(font->cairoFace_, &kOwnerKey, owner, DestroyOwner) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(font->cairoFace_);
    font->cairoFace_ = nullptr;
    DestroyOwner(owner);
    return nullptr;
  }
  return font;
}

Font::~Font() {
  for (ScaledEntry& entry : scaled_) cairo_scaled_font_destroy(entry.font);
  if (cairoFace_ != nullptr) cairo_font_face_destroy(cairoFace_);
  if (face_ != nullptr) FT_Done_Face(face_);
}

std::uint32_t Font::GlyphIndex(char32_t codepoint) {
  if (codepoint < latinGlyphs_.size()) {
    std::uint32_t& slot = latinGlyphs_[codepoint];
    // The slot stores the glyph plus one, so 0 can mean unknown. A missing character, which
    // FreeType reports as glyph 0, is cached as 1 and so looked up only once.
    if (slot == 0) slot = FT_Get_Char_Index(face_, codepoint) + 1;
    return slot - 1;
  }
  auto it = otherGlyphs_.find(codepoint);
  if (it != otherGlyphs_.end()) return it->second;
  const std::uint32_t glyph = FT_Get_Char_Index(face_, codepoint);
  otherGlyphs_.emplace(codepoint, glyph);
  return glyph;
}

const GlyphMetrics& Font::Glyph(std::uint32_t glyph) {
  // Out-of-range indices fall back to glyph 0.
  if (glyph >= glyphs_.size()) glyph = 0;
  GlyphMetrics& m = glyphs_[glyph];
  if (!m.loaded) {
    // The flag is set before loading, so a glyph that fails to load is not retried and keeps zero
    // metrics.
    m.loaded = true;
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM) == 0) {
      const FT_Glyph_Metrics& gm = face_->glyph->metrics;
      m.advance = static_cast<float>(gm.horiAdvance);
      m.xMin = static_cast<float>(gm.horiBearingX);
      m.xMax = static_cast<float>(gm.horiBearingX + gm.width);
      m.yMax = static_cast<float>(gm.horiBearingY);
      m.yMin = static_cast<float>(gm.horiBearingY - gm.height);
    }
  }
  return m;
}

float Font::Kerning(std::uint32_t left, std::uint32_t right) {
  if (!hasKerning_) {
    // The GPOS lookup takes 16-bit glyph ids, so larger ids get no kerning.
    if (left > 0xFFFFu || right > 0xFFFFu) return 0.0f;
    return static_cast<float>(gpos_.Get(static_cast<std::uint16_t>(left), static_cast<std::uint16_t>(right)));
  }
  FT_Vector delta{};
  if (FT_Get_Kerning(face_, left, right, FT_KERNING_UNSCALED, &delta) != 0) return 0.0f;
  return static_cast<float>(delta.x);
}

cairo_scaled_font_t* Font::ScaledFont(double emPixels) {
  // Sizes closer than 1/64 pixel share one scaled font.
  const std::int64_t key = EmKey(emPixels);
  // Every lookup, hit or miss, advances the clock, so lastUse orders entries by recency.
  ++useClock_;
  for (ScaledEntry& entry : scaled_) {
    if (entry.key == key) {
      entry.lastUse = useClock_;
      return entry.font;
    }
  }
  cairo_matrix_t fontMatrix;
  // The font is built at the rounded size, for example key 787 gives 12.296875 px, so every size
  // sharing a key renders identically.
  const double em = static_cast<double>(key) / 64.0;
  cairo_matrix_init_scale(&fontMatrix, em, em);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* font = cairo_scaled_font_create(cairoFace_, &fontMatrix, &identity, options);
  cairo_font_options_destroy(options);

  // The least recently used entry is destroyed when the cache is full. Display lists take their
  // own reference, so a font still recorded stays alive.
  if (scaled_.size() >= kMaxScaledFonts) {
    auto oldest = std::min_element(scaled_.begin(), scaled_.end(),
                                   [](const ScaledEntry& a, const ScaledEntry& b) { return a.lastUse < b.lastUse; });
    cairo_scaled_font_destroy(oldest->font);
    scaled_.erase(oldest);
  }
  scaled_.push_back({key, font, useClock_});
  return font;
}

std::shared_ptr<const GlowMask> Font::GlyphGlow(std::uint32_t glyph, double emPixels, float sigma) {
  // The key packs the em in 1/64 px into bits 44 to 63, sigma in 1/16 px into bits 32 to 43 (sigma
  // 3 gives 48) and the glyph into the low 32 bits.
  const auto em = static_cast<std::uint64_t>(EmKey(emPixels)) & 0xFFFFFu;             // 20 bits
  const auto blur = static_cast<std::uint64_t>(std::lround(sigma * 16.0f)) & 0xFFFu;  // 12 bits
  const std::uint64_t key = (em << 44) | (blur << 32) | glyph;
  ++useClock_;
  auto it = glows_.find(key);
  if (it != glows_.end()) {
    it->second.lastUse = useClock_;
    return it->second.mask;
  }
  const GlyphMetrics& m = Glyph(glyph);
  const double unit = static_cast<double>(EmKey(emPixels)) / 64.0 / unitsPerEm_;
  // The y values are negated because font units grow upwards while device pixels grow downwards.
  const Bounds ink{static_cast<float>(m.xMin * unit), static_cast<float>(-m.yMax * unit),
                   static_cast<float>(m.xMax * unit), static_cast<float>(-m.yMin * unit)};
  // A glyph without ink yields a null mask, which is cached too, so it is not rebuilt.
  auto mask = MakeGlyphGlow(ScaledFont(emPixels), glyph, ink, sigma);
  if (glows_.size() >= kMaxGlows) {
    auto oldest = std::min_element(glows_.begin(), glows_.end(), [](const auto& a, const auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    glows_.erase(oldest);
  }
  glows_.emplace(key, GlowEntry{mask, useClock_});
  return mask;
}

}  // namespace vg::detail
