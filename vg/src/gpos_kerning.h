#pragma once
// Pair kerning from a font's GPOS table (the 'kern' feature's pair-adjustment lookups), which is where current
// fonts keep it; FreeType reads only the old 'kern' table. Plain texts are kerned with it; text drawn glyph by glyph
// is not, as there are no pairs.
// [main-thread]: used by its font's context only.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace vg::detail {

class GposKerning {
 public:
  // Reads the table; an absent or malformed table gives no kerning (every read is bounds-checked).
  explicit GposKerning(std::vector<std::uint8_t> gpos);
  GposKerning() = default;

  bool Empty() const { return lookups_.empty(); }
  // The horizontal advance adjustment (font units) between two glyphs.
  int Get(std::uint16_t left, std::uint16_t right);

 private:
  // A pair-adjustment subtable: its offset within the table.
  struct Lookup {
    std::vector<std::size_t> subtables;
  };

  std::uint16_t U16(std::size_t at) const;
  std::uint32_t U32(std::size_t at) const;
  int CoverageIndex(std::size_t coverage, std::uint16_t glyph) const;
  int GlyphClass(std::size_t classDef, std::uint16_t glyph) const;
  static int ValueSize(std::uint16_t format);
  // The XAdvance of a value record in this format (0 when the format has none).
  int XAdvance(std::size_t record, std::uint16_t format) const;
  bool PairValue(std::size_t subtable, std::uint16_t left, std::uint16_t right, int& value) const;

  std::vector<std::uint8_t> data_;
  std::vector<Lookup> lookups_;
  std::unordered_map<std::uint32_t, std::int16_t> cache_;
};

}  // namespace vg::detail
